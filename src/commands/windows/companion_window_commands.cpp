#include "commands/windows/companion_window_commands.h"

#include <string>

#include "database/preference_store.h"
#include "popups/companion_windows.h"
#include "services/magic_menu/window_services.h"
#include "snippets/snippet_hooks.h"

namespace tavrelo::commands {

namespace {

using magic_menu::CompanionWindowKind;
using magic_menu::CompanionWindows;

Result<CompanionWindows> companion_windows() {
  const auto services = magic_menu::window_services();
  if (!services) return Error(magic_menu::kWindowsUnavailable);
  return CompanionWindows(services->windows,
                          {[] { return database::preference_or_none("companion_enabled") == "true"; },
                           [](std::string_view event, const Json& payload) { services::emit_all(event, payload); }});
}

Result<CompanionWindowKind> companion_kind(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string label, call.args.required<std::string>("label"));
  auto kind = magic_menu::companion_kind_for_label(label);
  if (!kind) return Error("Not a companion window: " + label);
  return *kind;
}

Result<Json> show_companion_window(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(CompanionWindowKind kind, companion_kind(call));
  TAVRELO_ASSIGN_OR_RETURN(CompanionWindows windows, companion_windows());
  TAVRELO_TRY(windows.show(kind));
  return Json(true);
}

Result<Json> close_companion_window(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(CompanionWindowKind kind, companion_kind(call));
  TAVRELO_ASSIGN_OR_RETURN(CompanionWindows windows, companion_windows());
  TAVRELO_TRY(windows.close(kind));
  return Json(nullptr);
}

Result<Json> move_floating_icon(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(double y, call.args.required<double>("y"));
  TAVRELO_ASSIGN_OR_RETURN(CompanionWindows windows, companion_windows());
  TAVRELO_TRY(windows.move_floating_icon(y));
  return Json(nullptr);
}

Result<Json> open_companion_settings(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(CompanionWindows windows, companion_windows());
  TAVRELO_TRY(windows.open_settings());
  return Json(nullptr);
}

}  // namespace

void register_companion_window_commands(CommandRegistry& registry) {
  registry.add("show_companion_window", show_companion_window);
  registry.add("close_companion_window", close_companion_window);
  registry.add("move_floating_icon", move_floating_icon);
  registry.add("open_companion_settings", open_companion_settings);
}

}  // namespace tavrelo::commands
