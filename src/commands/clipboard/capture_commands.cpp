#include "commands/clipboard/capture_commands.h"

#include <string>

#include "desktop/foreground/screen_pictures.h"
#include "utils/threads/guarded_value.h"

namespace tavrelo::commands {

namespace {

GuardedValue<std::shared_ptr<platform::ScreenCapture>>& capture_slot() {
  static GuardedValue<std::shared_ptr<platform::ScreenCapture>> slot;
  return slot;
}

Result<Json> capture_screen_base64(const CommandCall&) {
  // Held for the whole call, so that a capture swapped meanwhile stays alive.
  const std::shared_ptr<platform::ScreenCapture> capture = capture_slot().get();
  if (!capture) return Error("Failed to get monitors: no screen capture is available");
  TAVRELO_ASSIGN_OR_RETURN(std::string picture, services::capture_screen(*capture));
  return Json(std::move(picture));
}

}  // namespace

void set_screen_capture(std::shared_ptr<platform::ScreenCapture> capture) {
  capture_slot().set(std::move(capture));
}

void register_capture_commands(CommandRegistry& registry) {
  registry.add("capture_screen_base64", capture_screen_base64);
}

}  // namespace tavrelo::commands
