#include "commands/windows/shortcut_commands.h"

#include "snippets/snippet_hooks.h"

namespace tavrelo::commands {

namespace {

// What cannot be registered is logged by the re-registration; the page only learns it is done.
Result<Json> refresh_global_shortcuts(const CommandCall&) {
  services::reregister_global_shortcuts();
  return Json(nullptr);
}

}  // namespace

void register_shortcut_commands(CommandRegistry& registry) {
  registry.add("refresh_global_shortcuts", refresh_global_shortcuts);
}

}  // namespace tavrelo::commands
