#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavrelo::tasks {

struct ClockTime {
  std::uint32_t hour = 0;
  std::uint32_t minute = 0;
  bool operator==(const ClockTime&) const = default;
};

// An hour and minute as typed with their optional day-part word ("am", "pm", or Indonesian
// "pagi", "siang", "sore", "malam", any letter case) on the 24-hour clock; none when the
// combination is not a time ("jam 25", "13 pm", "12 malam", a minute above 59).
std::optional<ClockTime> to_24_hour(std::uint32_t hour, std::uint32_t minute,
                                    std::optional<std::string_view> suffix);

}  // namespace tavrelo::tasks
