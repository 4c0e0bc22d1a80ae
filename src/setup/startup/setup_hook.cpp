#include "setup/startup/setup_hook.h"

#include "database/shared_connection.h"
#include "desktop/memory/webview_trim.h"
#include "host/host.h"
#include "lan_transfer/server/lan_server_thread.h"
#include "platform/local/inotify_watcher.h"
#include "platform/platform.h"
#include "services/telegram_service/polling.h"
#include "setup/windows/edge_dock_monitor.h"
#include "setup/windows/main_window.h"
#include "setup/windows/warmup_services.h"
#include "setup/windows/window_side.h"
#include "setup/workers/alignment_worker.h"
#include "setup/workers/backup_maintenance_worker.h"
#include "setup/workers/library_watch_worker.h"
#include "setup/workers/memory_trim_worker.h"
#include "setup/workers/vault_idle_worker.h"
#include "utils/threads/runtime.h"
#include "utils/version.h"

namespace tavrelo::setup {

SetupHook::SetupHook(SetupHookParts parts)
    : parts_(std::move(parts)),
      startup_files_(parts_.host.windows(), parts_.host.events(), parts_.host.main_thread(),
                     runtime::process_runtime()) {
  start_workers();
  decide_permission_warmup(register_global_shortcuts());
  startup_files_.handle(parts_.arguments);
}

// The members go in reverse: the delivery of start-up files, the warm-up, then the workers
// (asked to stop and joined) and the tray.
SetupHook::~SetupHook() = default;

void SetupHook::start_workers() {
  // Later starts of the program find the main window through this file.
  if (auto handle = parts_.host.native_handle("main")) write_primary_hwnd_file(parts_.data_folder, *handle);
  alignment_worker_ = start_alignment_worker();
  tray_.emplace(parts_.host, parts_.window_side);
  watch_database_files();
  edge_dock_monitor_ = start_edge_dock_monitor({.windows = parts_.host.windows(),
                                                .main_thread = parts_.host.main_thread(),
                                                .screens = parts_.desktop.screens(),
                                                .database_changes = database_changes_.get()});
  memory_trim_worker_ = start_memory_trim_worker(
      [&system = parts_.desktop.system(), own_pid = parts_.desktop.windows().current_process_id()] {
        memory::trim_webview_working_sets(system, own_pid);
      });
  vault_idle_worker_ = start_vault_idle_worker();
  library_watch_worker_ = start_library_watch_worker(database_changes_.get());
  backup_maintenance_worker_ = start_backup_maintenance_worker();
  telegram_polling_ = telegram::spawn_telegram_polling();
  // Whether or not LAN sync is on: while it is off, every connection is answered 503.
  lan_server_ = lan_transfer::start_lan_server_once();
}

// Without a watch the threads that look for database changes keep their polls.
void SetupHook::watch_database_files() {
  const std::optional<std::string> database = database::recorded_database_path();
  if (!database) return;
  file_watcher_ = std::make_unique<platform::local::InotifyWatcher>();
  auto signal = std::make_unique<DatabaseFileSignal>(*database);
  if (signal->watch(*file_watcher_)) database_changes_ = std::move(signal);
}

// With the input form of template variables; failures are logged as the start-up's.
std::vector<std::string> SetupHook::register_global_shortcuts() {
  return parts_.window_side.start_run_mode();
}

void SetupHook::decide_permission_warmup(std::vector<std::string> shortcut_failures) {
  if (!parts_.host.desktop_asks_page_permissions()) return skip_permission_warmup(kVersion);
  warmup_ = start_permission_warmup(host_warmup_services(parts_.host.main_thread(), parts_.host.windows(),
                                                         parts_.host.events(), parts_.window_side.overlays()),
                                    runtime::process_runtime(), std::string(kVersion),
                                    std::move(shortcut_failures));
}

}  // namespace tavrelo::setup
