#include "platform/sim/script/script_screen_actions.h"

#include <charconv>
#include <string>
#include <vector>

#include "platform/clipboard_formats.h"

namespace tavrelo::platform::sim {

namespace {

Result<std::int32_t> parse_number(std::string_view text, std::string_view line) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    return Error("\"" + std::string(line) + "\" is not a number where one is expected");
  return value;
}

// WxH+X+Y
Result<Rect> parse_geometry(std::string_view text) {
  const auto x = text.find('x');
  const auto plus = text.find('+');
  const auto second_plus = plus == std::string_view::npos ? plus : text.find('+', plus + 1);
  if (x == std::string_view::npos || plus == std::string_view::npos ||
      second_plus == std::string_view::npos || x > plus)
    return Error("\"" + std::string(text) + "\" is not a geometry WxH+X+Y");
  TAVRELO_ASSIGN_OR_RETURN(const auto width, parse_number(text.substr(0, x), text));
  TAVRELO_ASSIGN_OR_RETURN(const auto height, parse_number(text.substr(x + 1, plus - x - 1), text));
  TAVRELO_ASSIGN_OR_RETURN(const auto left,
                           parse_number(text.substr(plus + 1, second_plus - plus - 1), text));
  TAVRELO_ASSIGN_OR_RETURN(const auto top, parse_number(text.substr(second_plus + 1), text));
  if (width <= 0 || height <= 0) return Error("\"" + std::string(text) + "\" has no area");
  return Rect{left, top, left + width, top + height};
}

std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const auto space = text.find(' ');
    if (space != 0) out.push_back(text.substr(0, space));
    if (space == std::string_view::npos) break;
    text.remove_prefix(space + 1);
  }
  return out;
}

}  // namespace

Status script_copy_image(SimDesktop& desktop, std::string_view rest) {
  const auto sizes = words(rest);
  if (sizes.size() != 2) return Error("clipimage needs a width and a height");
  TAVRELO_ASSIGN_OR_RETURN(const auto width, parse_number(sizes[0], rest));
  TAVRELO_ASSIGN_OR_RETURN(const auto height, parse_number(sizes[1], rest));
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
    return Error("clipimage needs 1 to 8192 pixels a side");
  RgbaImage image{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), {}};
  image.pixels.reserve(std::size_t(width) * std::size_t(height) * 4);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      image.pixels.insert(image.pixels.end(), {static_cast<std::uint8_t>(x * 255 / width),
                                               static_cast<std::uint8_t>(y * 255 / height), 0x80, 0xFF});
  return desktop.set_clipboard_content({{clipboard_format::kDibV5, encode_dib_v5(image)}});
}

Status script_set_monitors(SimDesktop& desktop, std::string_view rest) {
  std::vector<Monitor> monitors;
  for (std::string_view word : words(rest)) {
    const bool primary = word.ends_with('*');
    if (primary) word.remove_suffix(1);
    TAVRELO_ASSIGN_OR_RETURN(const Rect bounds, parse_geometry(word));
    monitors.push_back(
        {"\\\\.\\DISPLAY" + std::to_string(monitors.size() + 1), bounds, bounds, 1.0, primary});
  }
  if (monitors.empty()) return Error("monitors needs at least one geometry");
  desktop.set_monitors(std::move(monitors));
  return {};
}

Status script_set_focused_area(SimDesktop& desktop, std::string_view rest) {
  TAVRELO_ASSIGN_OR_RETURN(const Rect area, parse_geometry(rest));
  const auto app = desktop.focused_app();
  if (!app || !desktop.set_window_area(app->window, area)) return Error("area needs a focused application");
  return {};
}

Status script_fail(SimDesktop& desktop, std::string_view rest) {
  if (rest == "capture") {
    desktop.fail_screen_capture(true);
  } else if (rest == "monitors") {
    desktop.fail_monitor_listing(true);
  } else if (rest == "windows") {
    desktop.fail_window_listing(true);
  } else {
    return Error("fail needs capture, monitors or windows, not \"" + std::string(rest) + "\"");
  }
  return {};
}

}  // namespace tavrelo::platform::sim
