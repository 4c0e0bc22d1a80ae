#include "snippet_engine/inspect/selector/nth_formula.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tavrelo::inspect {

namespace {

std::optional<long> parse_signed(std::string_view text, long when_empty) {
  if (text.empty() || text == "+") return when_empty;
  if (text == "-") return -when_empty;
  if (text.front() == '+') text.remove_prefix(1);
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<NthFormula> parse_nth_formula(std::string_view text) {
  std::string compact;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) compact.push_back(static_cast<char>(std::tolower(c)));
  if (compact == "odd") return NthFormula{2, 1};
  if (compact == "even") return NthFormula{2, 0};
  const std::size_t n = compact.find('n');
  if (n == std::string::npos) {
    auto b = parse_signed(compact, 0);
    if (!b || compact.empty()) return std::nullopt;
    return NthFormula{0, *b};
  }
  const auto a = parse_signed(std::string_view(compact).substr(0, n), 1);
  const std::string_view rest = std::string_view(compact).substr(n + 1);
  if (!a || (!rest.empty() && rest.front() != '+' && rest.front() != '-') || rest == "+" || rest == "-")
    return std::nullopt;
  const auto b = parse_signed(rest, 0);
  if (!b) return std::nullopt;
  return NthFormula{*a, *b};
}

std::string nth_condition(const NthFormula& formula, const std::string& position) {
  const std::string b = std::to_string(formula.b);
  if (formula.a == 0) return position + " = " + b;
  const std::string step = std::to_string(std::abs(formula.a));
  if (formula.a > 0) return "(" + position + " >= " + b + " and (" + position + " - " + b + ") mod " + step + " = 0)";
  return "(" + position + " <= " + b + " and (" + b + " - " + position + ") mod " + step + " = 0)";
}

}  // namespace tavrelo::inspect
