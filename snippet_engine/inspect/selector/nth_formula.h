#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrelo::inspect {

// The "an+b" argument of :nth-child() and its relatives.
struct NthFormula {
  long a = 0;
  long b = 0;
};

// "odd", "even", "3", "-n+2", "2n + 1" …; none when the text is not such a formula.
std::optional<NthFormula> parse_nth_formula(std::string_view text);

// An XPath condition that is true when the 1-based `position` expression fits the formula.
std::string nth_condition(const NthFormula& formula, const std::string& position);

}  // namespace tavrelo::inspect
