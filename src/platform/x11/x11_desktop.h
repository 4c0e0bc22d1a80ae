#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"
#include "utils/result.h"

// The X11 desktop as the rest of the program reaches it: Xlib stays behind this header, as its
// macros (Status, None, Success, KeyPress ...) would rewrite names in every file that followed.
namespace tavrelo::platform::x11 {

// The display named by DISPLAY when its server offers every extension the X11 desktop uses
// (RECORD, XTEST, XFIXES, RANDR, XKB); otherwise what is missing.
Result<std::string> x11_desktop_available();

// The real desktop on the display that x11_desktop_available names.
Result<std::unique_ptr<Platform>> make_x11_platform(PlatformOptions options);

}  // namespace tavrelo::platform::x11
