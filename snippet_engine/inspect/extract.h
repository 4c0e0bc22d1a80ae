#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace tavrelo::inspect {

// Why no text could be taken from a page.
struct NoSelector {};
struct InvalidSelector {
  std::string detail;  // the selector engine's description
};
struct NoMatch {};
using InspectExtractError = std::variant<NoSelector, InvalidSelector, NoMatch>;

// The replacement text of an extraction failure.
std::string extract_error_text(const InspectExtractError& error);

// The longest text taken from a page's element, in characters.
inline constexpr std::size_t kMaxInspectChars = 10'000;

struct ExtractResult {
  std::variant<std::string, InspectExtractError> outcome;

  bool ok() const { return outcome.index() == 0; }
  const std::string& text() const { return std::get<0>(outcome); }
  const InspectExtractError& error() const { return std::get<1>(outcome); }
};

// The trimmed text (all text below it, script and style included, at most 10,000 characters)
// of the first element in document order matching the selector, given in any accepted
// dialect. The selector is checked before the page is parsed.
ExtractResult extract_inspect_content(std::string_view html, std::string_view selector);

}  // namespace tavrelo::inspect
