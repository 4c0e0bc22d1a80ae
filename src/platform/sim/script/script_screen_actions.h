#pragma once

#include <string_view>

#include "platform/sim/sim_desktop.h"
#include "utils/result.h"

// Script lines about pictures and screens (see script_runner.h):
//   clipimage W H        another program copies a W × H picture (a colour gradient)
//   monitors G[*] ...    the monitors in enumeration order, each WxH+X+Y; '*' marks the primary
//   area G               the focused application's window covers G (WxH+X+Y)
//   fail capture|monitors|windows    captures / monitor listing / window listing fail from now on
namespace tavrelo::platform::sim {

Status script_copy_image(SimDesktop& desktop, std::string_view rest);
Status script_set_monitors(SimDesktop& desktop, std::string_view rest);
Status script_set_focused_area(SimDesktop& desktop, std::string_view rest);
Status script_fail(SimDesktop& desktop, std::string_view rest);

}  // namespace tavrelo::platform::sim
