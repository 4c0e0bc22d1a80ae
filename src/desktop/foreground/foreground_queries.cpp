#include "desktop/foreground/foreground_queries.h"

#include "platform/unicode.h"

namespace tavrelo::services {

namespace {

constexpr std::size_t kPathBufferUnits = 1024;
constexpr std::size_t kTitleBufferUnits = 512;

// What a native text buffer of `units` receives: the text, cut to leave room for its null.
std::string read_into_buffer(std::u16string_view text, std::size_t units) {
  return platform::utf16_to_utf8(text.substr(0, units - 1));
}

std::optional<std::string> window_title(platform::WindowManager& windows, platform::WindowHandle window) {
  if (window == 0) return std::nullopt;
  const auto title = windows.window_text(window);
  if (!title || title->empty()) return std::nullopt;
  return read_into_buffer(*title, kTitleBufferUnits);
}

}  // namespace

std::optional<std::string> window_process_name(platform::WindowManager& windows,
                                               platform::WindowHandle window) {
  if (window == 0) return std::nullopt;
  const platform::ProcessId process = windows.window_owner(window).process;
  if (process == 0) return std::nullopt;
  const auto path = windows.process_image_path(process);
  if (!path || path->empty()) return std::nullopt;
  const std::string text = read_into_buffer(*path, kPathBufferUnits);
  const std::size_t separator = text.find_last_of("\\/");
  std::string name = separator == std::string::npos ? text : text.substr(separator + 1);
  if (name.empty()) return std::nullopt;
  return name;
}

std::optional<std::string> foreground_app_name(platform::WindowManager& windows) {
  if (auto name = window_process_name(windows, foreign_foreground(windows))) return name;
  return window_process_name(windows, previous_foreground_window());
}

std::optional<std::string> foreground_window_title(platform::WindowManager& windows) {
  return window_title(windows, windows.foreground_window());
}

std::optional<std::string> user_window_title(platform::WindowManager& windows) {
  const platform::WindowHandle foreign = foreign_foreground(windows);
  return window_title(windows, foreign != 0 ? foreign : previous_foreground_window());
}

bool is_foreground_terminal(platform::WindowManager& windows) {
  const auto name = foreground_app_name(windows);
  return name && is_terminal_app(*name);
}

}  // namespace tavrelo::services
