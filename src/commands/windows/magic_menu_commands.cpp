#include "commands/windows/magic_menu_commands.h"

#include <string>

#include "services/magic_menu/snippet_copy.h"
#include "services/magic_menu/window_services.h"
#include "snippets/snippet_store.h"

namespace tavrelo::commands {

namespace {

constexpr std::string_view kMagicMenuLabel = "magic-menu";

// Answers once the menu is hidden; the insertion itself runs afterwards, and what becomes of it
// (focus return, injection) is not the page's to hear.
Result<Json> insert_magic_snippet(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string uuid, call.args.required<std::string>("uuid"));
  TAVRELO_ASSIGN_OR_RETURN(snippets::Snippet snippet, services::fetch_snippet_by_uuid(uuid));
  TAVRELO_ASSIGN_OR_RETURN(auto services, magic_menu::installed_window_services());
  // The hide path also schedules the idle close, which this label never takes.
  (void)services->overlays.hide_overlay_window(kMagicMenuLabel);
  services->insertions.insert_snippet_into_previous_window(std::move(snippet));
  return Json(nullptr);
}

// The menu stays open; a copy that placed nothing says so.
Result<Json> copy_magic_snippet(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string uuid, call.args.required<std::string>("uuid"));
  TAVRELO_ASSIGN_OR_RETURN(snippets::Snippet snippet, services::fetch_snippet_by_uuid(uuid));
  TAVRELO_ASSIGN_OR_RETURN(auto services, magic_menu::installed_window_services());
  TAVRELO_TRY(magic_menu::copy_snippet_to_clipboard(snippet, services->desktop.clipboard(),
                                                    services->desktop.known_folders()));
  return Json(nullptr);
}

}  // namespace

void register_magic_menu_commands(CommandRegistry& registry) {
  registry.add("insert_magic_snippet", insert_magic_snippet);
  registry.add("copy_magic_snippet", copy_magic_snippet);
}

}  // namespace tavrelo::commands
