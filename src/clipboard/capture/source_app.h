#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/clipboard.h"
#include "platform/window_manager.h"

namespace tavrelo::clipboard {

// The application a captured item came from; both absent when no process could be found.
struct AppSource {
  std::optional<std::string> app_name;  // the executable's file name, "Unknown" without one
  std::optional<std::string> app_path;
  bool operator==(const AppSource&) const = default;
};

// (app name, app path) of the process owning a window; none for no window, an unknown process or
// one that cannot be opened.
std::optional<std::pair<std::string, std::string>> app_info_from_window(platform::WindowManager& windows,
                                                                        platform::WindowHandle window);

// The clipboard owner's application, unless the owner is missing or is this program: then the
// foreground window's.
AppSource clipboard_source_app(platform::Clipboard& clipboard, platform::WindowManager& windows);
// The same for a content whose owner was read earlier.
AppSource clipboard_source_app(platform::WindowHandle owner, platform::WindowManager& windows);

}  // namespace tavrelo::clipboard
