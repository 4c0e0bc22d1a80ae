#pragma once

// Room src/setup: start-up wiring. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "setup/startup/startup_files.h"
#include "setup/tray/program_tray.h"
#include "setup/windows/permission_warmup.h"
#include "setup/workers/database_file_signal.h"

namespace tavrelo::host {
class Host;
}
namespace tavrelo::platform {
class Platform;
}

namespace tavrelo::setup {

class WindowSide;

struct SetupHookParts {
  host::Host& host;
  std::filesystem::path data_folder;
  WindowSide& window_side;
  platform::Platform& desktop;
  // The start's own command line without the program path: files to open, "--autostart".
  std::vector<std::string> arguments;
};

// What the primary starts once its main window exists, in this order: the primary-window file,
// the alignment worker, the tray and its Explorer watcher, the edge docking monitor, the
// renderers' memory trim, the vault's idle lock, the watch for library changes made by
// other processes, the Telegram polling, the global shortcuts, the menus'
// warm-up after an installation or update, and what the command line asked for. Everything it started stops
// when it goes: build it after the window side and destroy it before.
class SetupHook {
 public:
  explicit SetupHook(SetupHookParts parts);
  ~SetupHook();
  SetupHook(const SetupHook&) = delete;
  SetupHook& operator=(const SetupHook&) = delete;

 private:
  void start_workers();
  void watch_database_files();
  std::vector<std::string> register_global_shortcuts();
  void decide_permission_warmup(std::vector<std::string> shortcut_failures);

  SetupHookParts parts_;
  // Before the threads that wait on it, so that it outlives them.
  std::unique_ptr<platform::FileWatcher> file_watcher_;
  std::unique_ptr<DatabaseFileSignal> database_changes_;
  std::optional<std::jthread> alignment_worker_;
  std::optional<ProgramTray> tray_;  // with its Explorer watcher
  std::optional<std::jthread> edge_dock_monitor_;
  std::optional<std::jthread> memory_trim_worker_;
  std::optional<std::jthread> vault_idle_worker_;
  std::optional<std::jthread> library_watch_worker_;
  std::optional<std::jthread> backup_maintenance_worker_;
  std::optional<std::jthread> telegram_polling_;
  std::optional<std::jthread> lan_server_;
  std::unique_ptr<PermissionWarmup> warmup_;
  StartupFiles startup_files_;
};

}  // namespace tavrelo::setup
