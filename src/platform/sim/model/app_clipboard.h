#pragma once

#include "platform/sim/model/desktop_core.h"

// Copy and paste as a simulated application performs them. Called on the input thread with the
// desktop lock held.
namespace tavrelo::platform::sim {

void app_copy(DesktopCore& core, SimApp& app, bool cut);
void app_paste(DesktopCore& core, SimApp& app);

}  // namespace tavrelo::platform::sim
