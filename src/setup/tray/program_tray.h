#pragma once

#include <optional>
#include <thread>

#include "setup/tray/tray_menu.h"

namespace tavrelo::host {
class Host;
}

namespace tavrelo::setup {

class WindowSide;

// The running program's tray: built at start-up, built again by the Explorer watcher after every
// shell restart. Build it after the window side and destroy it before; the icon goes with it.
class ProgramTray {
 public:
  // A tray that cannot be built is logged; the program runs on without one until the shell
  // restarts.
  ProgramTray(host::Host& host, WindowSide& window_side);
  ~ProgramTray();
  ProgramTray(const ProgramTray&) = delete;
  ProgramTray& operator=(const ProgramTray&) = delete;

 private:
  TrayTargets targets_;
  std::optional<std::jthread> watcher_;
};

}  // namespace tavrelo::setup
