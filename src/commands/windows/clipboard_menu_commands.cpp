#include "commands/windows/clipboard_menu_commands.h"

#include "desktop/feedback_sounds/feedback_sounds.h"
#include "services/magic_menu/clipboard_entry_use.h"
#include "services/magic_menu/window_services.h"

namespace tavrelo::commands {

namespace {

constexpr std::string_view kClipboardMenuLabel = "clipboard-menu";

// The menu stays open. Once the entry is found nothing more is reported: the page has placed
// what it could.
Result<Json> copy_clipboard_entry(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::int64_t id, call.args.required<std::int64_t>("id"));
  services::play_clipboard_sound();
  TAVRELO_ASSIGN_OR_RETURN(const clipboard::ClipboardEntry entry, magic_menu::find_clipboard_entry(id));
  TAVRELO_ASSIGN_OR_RETURN(auto services, magic_menu::installed_window_services());
  magic_menu::copy_clipboard_entry_to_clipboard(entry, services->desktop.clipboard());
  return Json(nullptr);
}

// Fails only before the menu is hidden; the insertion runs after the answer and reaches no page.
Result<Json> insert_clipboard_entry(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::int64_t id, call.args.required<std::int64_t>("id"));
  TAVRELO_ASSIGN_OR_RETURN(clipboard::ClipboardEntry entry, magic_menu::find_clipboard_entry(id));
  TAVRELO_ASSIGN_OR_RETURN(auto services, magic_menu::installed_window_services());
  (void)services->overlays.hide_overlay_window(kClipboardMenuLabel);
  services->insertions.insert_clipboard_entry_into_previous_window(std::move(entry));
  return Json(nullptr);
}

}  // namespace

void register_clipboard_menu_commands(CommandRegistry& registry) {
  registry.add("copy_clipboard_entry", copy_clipboard_entry);
  registry.add("insert_clipboard_entry", insert_clipboard_entry);
}

}  // namespace tavrelo::commands
