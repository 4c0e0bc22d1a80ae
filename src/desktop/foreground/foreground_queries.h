#pragma once

#include <optional>
#include <string>

#include "desktop/foreground/previous_foreground.h"
#include "desktop/foreground/terminal_apps.h"
#include "platform/window_manager.h"

// What the program asks about the application the user works in. None of these fails: every
// obstacle (no window, a process that cannot be opened, an empty path or title) gives none or
// false. Texts come from UTF-16 with every unpaired surrogate turned into U+FFFD. Callable from
// any thread.
namespace tavrelo::services {

// The executable file name (last path component, case kept) of the process owning `window`.
std::optional<std::string> window_process_name(platform::WindowManager& windows,
                                               platform::WindowHandle window);

// The foreground application's executable name; while one of the program's own windows is in
// front (or the foreground has no name) the name of the window a pop-up was opened over.
std::optional<std::string> foreground_app_name(platform::WindowManager& windows);

// The foreground window's caption, cut to the 511 UTF-16 units a 512-unit buffer holds.
std::optional<std::string> foreground_window_title(platform::WindowManager& windows);
// The caption of the window the user works in: the foreground window's, or while one of the
// program's own windows is in front, that of the window a pop-up was opened over.
std::optional<std::string> user_window_title(platform::WindowManager& windows);

bool is_foreground_terminal(platform::WindowManager& windows);

}  // namespace tavrelo::services
