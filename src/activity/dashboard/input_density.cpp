#include "activity/dashboard/input_density.h"

#include <charconv>
#include <limits>
#include <optional>

namespace tavrelo::activity {
namespace {

std::optional<std::uint32_t> parse_u32(std::string_view text) {
  std::uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// The rest of the first ';'-separated part that begins with `prefix`.
std::optional<std::string_view> part_after(std::string_view value, std::string_view prefix) {
  for (std::size_t begin = 0;;) {
    const std::size_t stop = value.find(';', begin);
    const std::string_view part = value.substr(begin, stop == std::string_view::npos ? stop : stop - begin);
    if (part.starts_with(prefix)) return part.substr(prefix.size());
    if (stop == std::string_view::npos) return std::nullopt;
    begin = stop + 1;
  }
}

std::uint32_t count_after(std::string_view value, std::string_view prefix, std::uint32_t fallback) {
  const auto rest = part_after(value, prefix);
  if (!rest) return fallback;
  return parse_u32(*rest).value_or(fallback);
}

}  // namespace

InputDensity parse_input_density(std::string_view value) {
  const std::uint32_t keystrokes = count_after(value, "keystrokes:", 0);
  const std::uint32_t pointer = count_after(value, "mouse:", 0);
  const std::uint32_t room = std::numeric_limits<std::uint32_t>::max() - keystrokes;
  InputDensity density{pointer > room ? keystrokes + room : keystrokes + pointer,
                       count_after(value, "seconds:", 60)};
  if (density.input_events == 0 && value.find("keystrokes:") == std::string_view::npos) {
    density.input_events = parse_u32(value).value_or(static_cast<std::uint32_t>(value.size()));
  }
  return density;
}

}  // namespace tavrelo::activity
