#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "host/desktop/global_shortcuts.h"
#include "utils/threads/runtime.h"
#include "utils/threads/task_gate.h"

// The pieces the global shortcuts' handlers share. Handlers run on the thread that delivers the
// key event and do nothing slow there: longer work goes to the runtime.
namespace tavrelo::setup {

inline constexpr std::string_view kShortcutsLogTarget = "tavrelo_lib::setup::shortcuts";

// Runs `pressed` for a press, never for a release, while `gate` is open.
host::GlobalShortcuts::Handler on_press(const TaskGate& gate, std::function<void()> pressed);

// A row whose feature this build does not have: a press logs
// "[SHORTCUT] {label} is not available in this build".
host::GlobalShortcuts::Handler unavailable_feature(std::string label);

// Runs `task` on a runtime worker unless the gate has closed by then.
void spawn_while_open(runtime::Runtime& runtime, const TaskGate& gate, std::function<void()> task);
// The same once `after` has passed on the runtime's clock, unless the gate
// has closed by then.
void run_later_while_open(runtime::Runtime& runtime, const TaskGate& gate, Clock::Duration after,
                          std::function<void()> task);

}  // namespace tavrelo::setup
