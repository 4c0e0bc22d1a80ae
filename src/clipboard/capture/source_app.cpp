#include "clipboard/capture/source_app.h"

#include "platform/unicode.h"

namespace tavrelo::clipboard {

namespace {

constexpr std::size_t kMaxPathUnits = 1024;
constexpr std::string_view kUnknownApp = "Unknown";

std::string last_path_component(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/");
  const std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
  return name.empty() ? std::string(kUnknownApp) : std::string(name);
}

}  // namespace

std::optional<std::pair<std::string, std::string>> app_info_from_window(platform::WindowManager& windows,
                                                                        platform::WindowHandle window) {
  if (window == 0) return std::nullopt;
  const platform::ProcessId process = windows.window_owner(window).process;
  if (process == 0) return std::nullopt;
  auto path16 = windows.process_image_path(process);
  if (!path16 || path16->empty()) return std::nullopt;
  if (path16->size() > kMaxPathUnits) path16->resize(kMaxPathUnits);
  std::string path = platform::utf16_to_utf8(*path16);
  return std::make_pair(last_path_component(path), std::move(path));
}

AppSource clipboard_source_app(platform::Clipboard& clipboard, platform::WindowManager& windows) {
  return clipboard_source_app(clipboard.owner(), windows);
}

AppSource clipboard_source_app(platform::WindowHandle owner, platform::WindowManager& windows) {
  if (owner != 0 && windows.window_owner(owner).process != windows.current_process_id())
    if (auto info = app_info_from_window(windows, owner))
      return {std::move(info->first), std::move(info->second)};
  if (auto info = app_info_from_window(windows, windows.foreground_window()))
    return {std::move(info->first), std::move(info->second)};
  return {};
}

}  // namespace tavrelo::clipboard
