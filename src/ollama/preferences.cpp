#include "ollama/preferences.h"

#include "database/preference_store.h"

namespace tavrelo::ollama {

std::optional<std::string> read_optional_preference(std::string_view key) {
  auto value = database::read_preference(key);
  if (!value.ok()) return std::nullopt;
  return std::move(value).value();
}

std::string_view trim_blank(std::string_view text) {
  constexpr std::string_view kBlank = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlank);
  return text.substr(first, last - first + 1);
}

}  // namespace tavrelo::ollama
