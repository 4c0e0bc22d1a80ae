#include "services/tasks/nlp/clock_hours.h"

#include <string>

#include "utils/ascii.h"

namespace tavrelo::tasks {

namespace {

bool between(std::uint32_t value, std::uint32_t low, std::uint32_t high) {
  return value >= low && value <= high;
}

// The hour on the 24-hour clock for each day-part word.
std::optional<std::uint32_t> hour_for(std::uint32_t hour, const std::optional<std::string>& word) {
  if (!word) return hour <= 23 ? std::optional(hour) : std::nullopt;
  const std::string& suffix = *word;
  if (suffix == "am" || suffix == "pagi") {
    if (hour == 12) return 0u;
    return hour <= 11 ? std::optional(hour) : std::nullopt;
  }
  if (suffix == "pm") {
    if (hour == 12) return 12u;
    return hour <= 11 ? std::optional(hour + 12) : std::nullopt;
  }
  if (suffix == "siang") {
    if (hour == 12 || hour == 11) return hour;
    return between(hour, 1, 5) ? std::optional(hour + 12) : std::nullopt;
  }
  if (suffix == "sore") {
    if (between(hour, 3, 6)) return hour + 12;
    return between(hour, 15, 18) ? std::optional(hour) : std::nullopt;
  }
  if (suffix == "malam") {
    if (between(hour, 6, 11)) return hour + 12;
    return between(hour, 18, 23) ? std::optional(hour) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ClockTime> to_24_hour(std::uint32_t hour, std::uint32_t minute,
                                    std::optional<std::string_view> suffix) {
  if (minute > 59) return std::nullopt;
  const auto converted = hour_for(hour, suffix ? std::optional(ascii::lower(*suffix)) : std::nullopt);
  if (!converted) return std::nullopt;
  return ClockTime{*converted, minute};
}

}  // namespace tavrelo::tasks
