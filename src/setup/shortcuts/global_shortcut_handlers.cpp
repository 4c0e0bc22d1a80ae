#include "setup/shortcuts/global_shortcut_handlers.h"

#include "utils/log.h"

namespace tavrelo::setup {

host::GlobalShortcuts::Handler on_press(const TaskGate& gate, std::function<void()> pressed) {
  return [guarded = gate.guard(std::move(pressed))](const host::ShortcutEvent& event) {
    if (event.state == host::ShortcutState::pressed) guarded();
  };
}

host::GlobalShortcuts::Handler unavailable_feature(std::string label) {
  return [message =
              "[SHORTCUT] " + label + " is not available in this build"](const host::ShortcutEvent& event) {
    if (event.state == host::ShortcutState::pressed) log::info(kShortcutsLogTarget, message);
  };
}

namespace {

runtime::Runtime::Task while_open(const TaskGate& gate, std::function<void()> task) {
  return [guarded = gate.guard(std::move(task))](const runtime::AbortHandle& handle) {
    if (!handle.aborted()) guarded();
  };
}

}  // namespace

void spawn_while_open(runtime::Runtime& runtime, const TaskGate& gate, std::function<void()> task) {
  (void)runtime.spawn(while_open(gate, std::move(task)));
}

void run_later_while_open(runtime::Runtime& runtime, const TaskGate& gate, Clock::Duration after,
                          std::function<void()> task) {
  (void)runtime.delay(after, while_open(gate, std::move(task)));
}

}  // namespace tavrelo::setup
