#include "platform/x11/x11_platform.h"

// Apart from the assembly, so that code that brings its own input side links without this one.
namespace tavrelo::platform::x11 {

Result<std::unique_ptr<Platform>> make_x11_platform(PlatformOptions options) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string display_name, x11_desktop_available());
  if (!options.clock) return Error("The X11 desktop needs a clock");
  TAVRELO_ASSIGN_OR_RETURN(auto input, X11Input::open(display_name, options.clock));
  TAVRELO_ASSIGN_OR_RETURN(auto platform,
                           X11Platform::assemble(display_name, std::move(options), std::move(input)));
  return std::unique_ptr<Platform>(std::move(platform));
}

}  // namespace tavrelo::platform::x11
