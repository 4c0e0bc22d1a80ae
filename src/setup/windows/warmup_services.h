#pragma once

#include <memory>

#include "host/bridge/event_hub.h"
#include "window_model/main_thread.h"
#include "window_model/window_registry.h"
#include "popups/overlay_windows.h"
#include "setup/windows/permission_warmup.h"

namespace tavrelo::setup {

// The warm-up on the program's own windows: the pop-ups' show and hide paths, the main window
// of the registry, the pages' events and the stored preferences. Everything passed must outlive
// the warm-up run.
std::unique_ptr<WarmupServices> host_warmup_services(host::MainThread& main_thread,
                                                     host::WindowRegistry& windows, host::EventHub& events,
                                                     magic_menu::OverlayWindows& overlays);

}  // namespace tavrelo::setup
