#include "setup/tray/program_tray.h"

#include "host/host.h"
#include "keyboard/keyboard_state.h"
#include "setup/tray/explorer_watcher.h"
#include "setup/windows/window_side.h"
#include "utils/log.h"

namespace tavrelo::setup {

ProgramTray::ProgramTray(host::Host& host, WindowSide& window_side)
    : targets_{host.tray(),
               host.windows(),
               host.main_thread(),
               window_side.eviction(),
               [&window_side] { return window_side.recreate_main_window(); },
               [&host] { host.quit(); },
               keyboard::keyboard_state()->expander_enabled} {
  if (Status created = create_initial_tray(targets_); !created)
    log::error("tavrelo_lib::tray", "[TRAY] Failed to create initial tray icon: " + created.error_text());
  watcher_ = start_explorer_watcher(targets_.tray, [targets = targets_] { return rebuild_tray(targets); });
}

ProgramTray::~ProgramTray() {
  // The watcher first: a rebuild under way would bring the icon back.
  watcher_.reset();
  targets_.tray.remove_icon(kTrayIconId);
}

}  // namespace tavrelo::setup
