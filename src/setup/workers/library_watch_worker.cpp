#include "setup/workers/library_watch_worker.h"

#include "database/library_revision.h"
#include "database/shared_connection.h"
#include "snippets/change_broadcast.h"
#include "utils/log.h"
#include "utils/threads/supervised_thread.h"

namespace tavrelo::setup {

void run_library_watch_worker(Clock& clock, const std::stop_token& stop, DatabaseFileSignal* signal) {
  database::LibraryChangeProbe probe;
  std::uint64_t seen = signal != nullptr ? signal->generation() : 0;
  do {
    auto changed = database::shared_connection().with_connection(
        [&](database::Connection& connection) { return probe.changed(connection); });
    if (changed.ok() && *changed) {
      log::info("tavrelo_lib::setup::library_watch", "[LIBRARY] Changed by another process; caches dropped");
      services::broadcast_library_changed_elsewhere();
    }
  } while (sleep_until_database_change(signal, clock, stop, seen, kLibraryWatchInterval,
                                       kLibraryWatchSafetyInterval));
}

std::optional<std::jthread> start_library_watch_worker(DatabaseFileSignal* signal,
                                                       std::shared_ptr<Clock> clock) {
  return spawn_supervised(kLibraryWatchThreadName, [signal, clock = std::move(clock)](std::stop_token stop) {
    run_library_watch_worker(*clock, stop, signal);
  });
}

}  // namespace tavrelo::setup
