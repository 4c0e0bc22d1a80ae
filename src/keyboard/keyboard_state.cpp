#include "keyboard/keyboard_state.h"

namespace tavrelo::keyboard {

std::shared_ptr<KeyboardState> keyboard_state() {
  static const auto state = std::make_shared<KeyboardState>();
  return state;
}

HookGlobals& hook_globals() {
  static HookGlobals globals;
  return globals;
}

std::atomic<bool>& ai_injection_cancel() {
  static std::atomic<bool> cancel{false};
  return cancel;
}

}  // namespace tavrelo::keyboard
