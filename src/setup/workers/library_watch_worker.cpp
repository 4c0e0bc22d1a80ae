#include "setup/workers/library_watch_worker.h"

#include "database/library_revision.h"
#include "database/shared_connection.h"
#include "snippets/change_broadcast.h"
#include "utils/log.h"
#include "utils/threads/supervised_thread.h"

namespace tavrelo::setup {

void run_library_watch_worker(Clock& clock, const std::stop_token& stop) {
  database::LibraryChangeProbe probe;
  do {
    auto changed = database::shared_connection().with_connection(
        [&](database::Connection& connection) { return probe.changed(connection); });
    if (changed.ok() && *changed) {
      log::info("tavrelo_lib::setup::library_watch", "[LIBRARY] Changed by another process; caches dropped");
      services::broadcast_library_changed_elsewhere();
    }
  } while (sleep_unless_stopped(clock, stop, kLibraryWatchInterval));
}

std::optional<std::jthread> start_library_watch_worker(std::shared_ptr<Clock> clock) {
  return spawn_supervised(kLibraryWatchThreadName, [clock = std::move(clock)](std::stop_token stop) {
    run_library_watch_worker(*clock, stop);
  });
}

}  // namespace tavrelo::setup
