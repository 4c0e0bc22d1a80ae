#pragma once

#include <string>
#include <string_view>

#include "platform/screen_capture.h"
#include "platform/window_manager.h"
#include "utils/result.h"

// Pictures of what the user is looking at, as PNG data addresses ready for a vision request:
// "data:image/png;base64," and the full-resolution PNG. Each call takes a blocking worker of the
// process runtime for the listing, the pixel copy and the encoding, and waits for it.
namespace tavrelo::services {

inline constexpr std::string_view kPngDataPrefix = "data:image/png;base64,";

// The first monitor the system enumerates (not a search for the primary one). Errors:
// "Failed to get monitors: {}", "No monitors found", "Failed to capture screen: {}",
// "Failed to encode image: {}", "Screen capture task panicked: {}".
Result<std::string> capture_screen(platform::ScreenCapture& capture);

// The remembered target window (the application a pop-up came up over), else the foreground
// window, each when it is among the listed top-level windows and its capture works; else the
// screen as `capture_screen`. A window's picture covers exactly its area. Errors: those of
// `capture_screen`, and "Focused window capture task panicked: {}".
Result<std::string> capture_focused_window(platform::ScreenCapture& capture,
                                           platform::WindowManager& windows);

}  // namespace tavrelo::services
