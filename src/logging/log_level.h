#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::log {

inline constexpr std::string_view kDefaultLogLevel = "INFO";
inline constexpr std::string_view kAllLevels = "ALL";

// How far a level admits lines: a line passes when its own verbosity is at most the level's.
// ERROR 0, WARN 1, INFO 2, DEBUG 3, TRACE 4; "ALL" admits everything.
using Verbosity = int;
inline constexpr Verbosity kAdmitEverything = 5;

// The verbosity of a line's level text in any letter case; none for a text outside the five
// (such lines carry no rank and are always admitted).
std::optional<Verbosity> line_verbosity(std::string_view level);

// The accepted level text upper-cased, or the rejection naming `level` exactly as given.
Result<std::string> parse_log_level(std::string_view level);

// The verbosity an accepted (upper-cased) level admits; unknown texts admit everything.
Verbosity admitted_verbosity(std::string_view accepted_level);

}  // namespace tavrelo::log
