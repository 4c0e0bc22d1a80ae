#include "setup/tray/explorer_watcher.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "utils/log.h"
#include "utils/threads/quitting.h"
#include "utils/threads/supervised_thread.h"

namespace tavrelo::setup {

namespace {

constexpr std::string_view kExplorerWatcherLogTarget = "tavrelo_lib::setup::explorer_watcher";

// The broadcasts heard and not yet handled. Shared with the listener, which the tray may still
// call while the watcher is leaving.
struct Inbox {
  std::mutex mutex;
  std::condition_variable_any arrived;
  std::size_t broadcasts = 0;
};

// Waits for the next broadcast; false once a stop is requested.
bool wait_for_broadcast(Inbox& inbox, const std::stop_token& stop) {
  std::unique_lock lock(inbox.mutex);
  if (!inbox.arrived.wait(lock, stop, [&inbox] { return inbox.broadcasts > 0; })) return false;
  inbox.broadcasts = 0;  // one rebuild answers every broadcast that came in meanwhile
  return true;
}

void rebuild_after_restart(const RebuildTray& rebuild) {
  log::info(kExplorerWatcherLogTarget,
            "[TRAY] TaskbarCreated received — Explorer restarted. Rebuilding tray icon.");
  if (Status rebuilt = rebuild(); rebuilt) {
    log::info(kExplorerWatcherLogTarget,
              "[TRAY] Tray icon successfully re-registered after Explorer restart.");
  } else {
    log::error(kExplorerWatcherLogTarget, "[TRAY] Failed to re-register tray icon: " + rebuilt.error_text());
  }
}

}  // namespace

std::optional<std::jthread> start_explorer_watcher(host::Tray& tray, RebuildTray rebuild) {
  // Listening starts here, before the thread does: a shell restart right after start-up is heard.
  const std::uint32_t message = tray.taskbar_created_message();
  auto inbox = std::make_shared<Inbox>();
  const host::ListenerId listener = tray.add_taskbar_created_listener([inbox, message](std::uint32_t heard) {
    if (message == 0 || heard != message) return;
    std::lock_guard lock(inbox->mutex);
    ++inbox->broadcasts;
    inbox->arrived.notify_all();
  });
  std::optional<std::jthread> watcher = spawn_supervised(
      "explorer-watcher",
      [&tray, rebuild = std::move(rebuild), inbox, listener, message](std::stop_token stop) {
        log::info(kExplorerWatcherLogTarget,
                  "[TRAY] Tray restart watcher started (TaskbarCreated msg=" + std::to_string(message) + ")");
        while (!is_quitting().load() && wait_for_broadcast(*inbox, stop)) {
          if (is_quitting().load()) break;
          rebuild_after_restart(rebuild);
        }
        tray.remove_taskbar_created_listener(listener);
      });
  if (!watcher) tray.remove_taskbar_created_listener(listener);
  return watcher;
}

}  // namespace tavrelo::setup
