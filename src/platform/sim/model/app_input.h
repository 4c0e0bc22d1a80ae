#pragma once

#include "platform/sim/model/desktop_core.h"

// How a simulated application's focused text field reacts to input. Called on the input thread
// with the desktop lock held, after the desktop's key state took the event in.
namespace tavrelo::platform::sim {

void app_key_down(DesktopCore& core, SimApp& app, const KeyEvent& event);
void app_click(SimApp& app);

}  // namespace tavrelo::platform::sim
