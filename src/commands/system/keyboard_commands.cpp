#include "commands/system/keyboard_commands.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <string>

#include "keyboard/keyboard_state.h"

namespace tavrelo::commands {

namespace {

// Not stored: true again at every launch.
std::atomic<bool>& notifications_enabled() {
  static std::atomic<bool> enabled{true};
  return enabled;
}

std::atomic<bool>& expander_enabled() {
  return *keyboard::keyboard_state()->expander_enabled;
}

Result<Json> is_keyboard_hook_active(const CommandCall&) {
  return Json(expander_enabled().load());
}

Result<Json> toggle_keyboard_hook(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const bool enabled, call.args.required<bool>("enabled"));
  expander_enabled().store(enabled);
  return Json(enabled);
}

Result<Json> start_keyboard_hook(const CommandCall&) {
  expander_enabled().store(true);
  return Json("Keyboard hook enabled");
}

Result<Json> stop_keyboard_hook(const CommandCall&) {
  expander_enabled().store(false);
  return Json("Keyboard hook disabled");
}

Result<Json> is_notifications_enabled(const CommandCall&) {
  return Json(notifications_enabled().load());
}

Result<Json> toggle_notifications(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const bool enabled, call.args.required<bool>("enabled"));
  notifications_enabled().store(enabled);
  return Json(enabled);
}

Result<Json> validate_shortcut(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string shortcut, call.args.required<std::string>("shortcut"));
  const bool blank = std::all_of(shortcut.begin(), shortcut.end(),
                                 [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
  if (blank) return make_error("Shortcut cannot be empty");
  return Json(nullptr);
}

}  // namespace

void register_keyboard_commands(CommandRegistry& registry) {
  registry.add("is_keyboard_hook_active", is_keyboard_hook_active);
  registry.add("toggle_keyboard_hook", toggle_keyboard_hook);
  registry.add("start_keyboard_hook", start_keyboard_hook);
  registry.add("stop_keyboard_hook", stop_keyboard_hook);
  registry.add("is_notifications_enabled", is_notifications_enabled);
  registry.add("toggle_notifications", toggle_notifications);
  registry.add("validate_shortcut", validate_shortcut);
}

}  // namespace tavrelo::commands
