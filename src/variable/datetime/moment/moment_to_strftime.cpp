#include "variable/datetime/moment/moment_to_strftime.h"

#include <array>

namespace tavrelo::variable::datetime {
namespace {

struct TokenRule {
  std::string_view token;
  std::string_view specifier;
};

// Tried in this order at every position: longer tokens before their prefixes. "Do" has no
// ordinal suffix, and "dd" is the abbreviated weekday like "ddd".
constexpr std::array<TokenRule, 27> kTokenRules{{
    {"YYYY", "%Y"}, {"YY", "%y"},        {"MMMM", "%B"},    {"MMM", "%b"}, {"MM", "%m"}, {"M", "%-m"},
    {"DDDD", "%j"}, {"DDD", "%-j"},      {"DD", "%d"},      {"Do", "%-d"}, {"D", "%-d"}, {"dddd", "%A"},
    {"ddd", "%a"},  {"dd", "%a"},        {"d", "%w"},       {"HH", "%H"},  {"H", "%-H"}, {"hh", "%I"},
    {"h", "%-I"},   {"mm", "%M"},        {"m", "%-M"},      {"ss", "%S"},  {"s", "%-S"}, {"A", "%p"},
    {"a", "%P"},    {"LL", "%B %d, %Y"}, {"L", "%m/%d/%Y"},
}};

const TokenRule* token_at(std::string_view rest) {
  for (const TokenRule& rule : kTokenRules) {
    if (rest.starts_with(rule.token)) return &rule;
  }
  return nullptr;
}

}  // namespace

std::string moment_to_strftime(std::string_view format) {
  std::string result;
  result.reserve(format.size() * 2);
  std::size_t position = 0;
  while (position < format.size()) {
    const std::string_view rest = format.substr(position);
    if (const TokenRule* rule = token_at(rest)) {
      result += rule->specifier;
      position += rule->token.size();
    } else if (rest.front() == '[') {
      const std::size_t close = rest.find(']', 1);
      const std::string_view literal =
          rest.substr(1, close == std::string_view::npos ? rest.npos : close - 1);
      result += literal;
      position += close == std::string_view::npos ? rest.size() : close + 1;
    } else {
      result += rest.front();
      ++position;
    }
  }
  return result;
}

}  // namespace tavrelo::variable::datetime
