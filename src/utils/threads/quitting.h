#pragma once

#include <atomic>

namespace tavrelo {

// Set once the program is quitting (tray Quit, update preparation or rollback); never cleared.
// Watchdogs and re-arming leave the exit alone while it is set.
inline std::atomic<bool>& is_quitting() {
  static std::atomic<bool> quitting{false};
  return quitting;
}

}  // namespace tavrelo
