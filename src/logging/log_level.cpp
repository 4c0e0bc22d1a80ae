#include "logging/log_level.h"

#include <array>
#include <cctype>
#include <utility>

namespace tavrelo::log {

namespace {

constexpr std::array<std::pair<std::string_view, Verbosity>, 5> kRankedLevels{{
    {"ERROR", 0},
    {"WARN", 1},
    {"INFO", 2},
    {"DEBUG", 3},
    {"TRACE", 4},
}};

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

std::optional<Verbosity> line_verbosity(std::string_view level) {
  for (const auto& [name, verbosity] : kRankedLevels) {
    if (equals_ignoring_ascii_case(level, name)) return verbosity;
  }
  return std::nullopt;
}

Result<std::string> parse_log_level(std::string_view level) {
  std::string upper(level);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == kAllLevels || line_verbosity(upper)) return upper;
  return Error("Invalid log level: " + std::string(level) +
               ". Must be one of: ERROR, WARN, INFO, DEBUG, TRACE, ALL");
}

Verbosity admitted_verbosity(std::string_view accepted_level) {
  return line_verbosity(accepted_level).value_or(kAdmitEverything);
}

}  // namespace tavrelo::log
