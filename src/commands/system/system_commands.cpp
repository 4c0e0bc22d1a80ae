#include "commands/system/system_commands.h"

#include <string>

#include "clipboard/history/history_events.h"
#include "database/autostart_setting.h"
#include "database/user_data.h"
#include "desktop/foreground/foreground_queries.h"
#include "embeddings/vector_cache.h"
#include "mfa/accounts/accounts_cache.h"
#include "services/tasks/today_cache.h"
#include "snippets/change_broadcast.h"
#include "snippets/group_service.h"
#include "snippets/snippet_hooks.h"
#include "snippets/snippet_list_caches.h"
#include "snippets/trigger_snapshot.h"
#include "utils/log.h"
#include "utils/threads/guarded_value.h"

namespace tavrelo::commands {

namespace {

constexpr std::string_view kAutostartLogTarget = "tavrelo_lib::commands::preference_cmds";

GuardedValue<SystemDesktop>& system_desktop_slot() {
  static GuardedValue<SystemDesktop> slot;
  return slot;
}

// The registry is held for the whole call, so a desktop swapped meanwhile stays alive.
template <typename Change>
Status change_autostart(Change change) {
  const std::shared_ptr<platform::Registry> registry = system_desktop_slot().get().registry;
  if (!registry) return Error(std::string(kNoSystemDesktop));
  return change(database::AutostartEntry(*registry));
}

Result<Json> null_or_logged(const Status& outcome, std::string_view failure_prefix) {
  if (outcome.ok()) return Json(nullptr);
  log::error(kAutostartLogTarget, std::string(failure_prefix) + outcome.error_text());
  return outcome.error();
}

Result<Json> is_auto_startup_enabled(const CommandCall&) {
  const std::shared_ptr<platform::Registry> registry = system_desktop_slot().get().registry;
  return Json(registry && database::AutostartEntry(*registry).present());
}

Result<Json> enable_auto_startup(const CommandCall&) {
  return null_or_logged(change_autostart(database::enable_autostart), "Failed to enable autostart: ");
}

Result<Json> disable_auto_startup(const CommandCall&) {
  return null_or_logged(change_autostart(database::disable_autostart), "Failed to disable autostart: ");
}

Result<Json> get_active_app_context(const CommandCall&) {
  const std::shared_ptr<platform::WindowManager> windows = system_desktop_slot().get().windows;
  if (!windows) return Json("");
  return Json(services::foreground_app_name(*windows).value_or(""));
}

// The pages drop what they show of the library; the clipboard history and the preferences stay.
// Today's task list is dropped before the database is touched, the vault's account list after it.
Result<Json> clear_all_data(const CommandCall&) {
  tasks::invalidate_tasks_cache();
  TAVRELO_TRY(clear_user_data());
  mfa::invalidate_mfa_accounts_cache();
  services::invalidate_snippet_list_cache();
  services::invalidate_group_list_cache();
  clipboard::clear_clipboard_page_cache();
  services::emit_all(services::kSnippetsUpdatedEvent, Json(nullptr));
  services::emit_all(services::kGroupsUpdatedEvent, Json(nullptr));
  return Json(nullptr);
}

}  // namespace

void set_system_desktop(SystemDesktop desktop) {
  system_desktop_slot().set(std::move(desktop));
}

Status clear_user_data() {
  TAVRELO_TRY(database::delete_user_data());
  embeddings::embedding_cache().clear();
  services::invalidate_trigger_snippet_cache();
  return {};
}

void register_system_commands(CommandRegistry& registry) {
  registry.add("is_auto_startup_enabled", is_auto_startup_enabled);
  registry.add("enable_auto_startup", enable_auto_startup);
  registry.add("disable_auto_startup", disable_auto_startup);
  registry.add("get_active_app_context", get_active_app_context);
  registry.add("clear_all_data", clear_all_data);
}

}  // namespace tavrelo::commands
