#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrelo::inspect {

// A "#{inspect:URL|Selector}" whose URL passed the scheme check.
struct InspectVariable {
  std::string raw;  // the whole match: the text that gets replaced
  std::string url;  // trimmed, begins with "https://"
  std::optional<std::string> selector;  // "\|" unescaped, trimmed; none when empty
  bool operator==(const InspectVariable&) const = default;
};

enum class RefusalReason { NotHttps, PlainHttp, NestedVariable };

struct RefusedInspectVariable {
  std::string raw;
  RefusalReason reason;
  bool operator==(const RefusedInspectVariable&) const = default;
};

struct ParsedInspectVariables {
  std::vector<InspectVariable> accepted;
  std::vector<RefusedInspectVariable> refused;
};

bool has_inspect_variable(std::string_view text);
// Every match left to right, without overlap; each list keeps the order of appearance.
ParsedInspectVariables parse_inspect_variables(std::string_view text);

// The text that replaces a refused variable.
std::string_view refusal_text(RefusalReason reason);

// Outside text made safe for the evaluator's output: each "#{" becomes the literal-hash
// placeholder (so it is never evaluated) and NUL characters are removed.
std::string as_literal_text(std::string_view text);

}  // namespace tavrelo::inspect
