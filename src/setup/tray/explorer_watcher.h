#pragma once

#include <functional>
#include <optional>
#include <thread>

#include "host/desktop/tray.h"
#include "utils/result.h"

// The shell forgets every notification-area icon when it restarts and then broadcasts
// "TaskbarCreated"; this watcher hears it and builds the tray again.
namespace tavrelo::setup {

using RebuildTray = std::function<Status()>;

// The watcher on the supervised thread "explorer-watcher": it rebuilds the tray after every
// broadcast, heard from the moment this returns, until a stop is requested or a broadcast finds
// the program quitting. None when the thread could not start. Its owner joins it; `tray` and what
// `rebuild` uses must outlive it.
std::optional<std::jthread> start_explorer_watcher(host::Tray& tray, RebuildTray rebuild);

}  // namespace tavrelo::setup
