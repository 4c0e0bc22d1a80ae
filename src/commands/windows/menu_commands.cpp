#include "commands/windows/menu_commands.h"

#include <array>
#include <string>

#include "services/magic_menu/window_services.h"

namespace tavrelo::commands {

namespace {

using magic_menu::PopupWindowKind;

enum class Action { show, hide };

struct MenuCommand {
  std::string_view name;
  Action action;
  PopupWindowKind kind;
};

// The clipboard and downloads menus, the input form and the ghost text come up only through
// their shortcuts and native code.
constexpr std::array<MenuCommand, 11> kMenuCommands = {{
    {"show_magic_menu", Action::show, PopupWindowKind::magic_menu},
    {"show_ai_creator_menu", Action::show, PopupWindowKind::ai_creator_menu},
    {"show_mfa_menu", Action::show, PopupWindowKind::mfa_menu},
    {"show_tasks_menu", Action::show, PopupWindowKind::tasks_menu},
    {"show_speech_overlay", Action::show, PopupWindowKind::speech_overlay},
    {"hide_magic_menu", Action::hide, PopupWindowKind::magic_menu},
    {"hide_clipboard_menu", Action::hide, PopupWindowKind::clipboard_menu},
    {"hide_ai_creator_menu", Action::hide, PopupWindowKind::ai_creator_menu},
    {"hide_mfa_menu", Action::hide, PopupWindowKind::mfa_menu},
    {"hide_tasks_menu", Action::hide, PopupWindowKind::tasks_menu},
    {"hide_speech_overlay", Action::hide, PopupWindowKind::speech_overlay},
}};

// Null once done; what the show or hide path says is shown to the page unchanged.
Result<Json> run(const MenuCommand& command) {
  const auto services = magic_menu::window_services();
  if (!services) return make_error(magic_menu::kWindowsUnavailable);
  if (command.action == Action::show) {
    TAVRELO_TRY(services->overlays.show_overlay_window(command.kind));
  } else {
    TAVRELO_TRY(services->overlays.hide_overlay_window(magic_menu::window_spec(command.kind).label));
  }
  return Json(nullptr);
}

}  // namespace

void register_menu_commands(CommandRegistry& registry) {
  for (const MenuCommand& command : kMenuCommands)
    registry.add(command.name, [&command](const CommandCall&) { return run(command); });
}

}  // namespace tavrelo::commands
