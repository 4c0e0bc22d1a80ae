#include "setup/workers/alignment_worker.h"

#include "database/shared_connection.h"
#include "utils/log.h"
#include "utils/threads/supervised_thread.h"

namespace tavrelo::setup {

namespace {
constexpr std::string_view kAlignmentWorkerLogTarget = "tavrelo_lib::setup::workers";
}

void touch_shared_connection() {
  // Before the storage is initialised the lock is still taken; the missing connection is no fault.
  (void)database::shared_connection().with_connection([](database::Connection&) -> Status { return {}; });
}

void run_alignment_worker(Clock& clock, const std::stop_token& stop, const std::function<void()>& align) {
  while (sleep_unless_stopped(clock, stop, kAlignmentInterval)) {
    log::info(kAlignmentWorkerLogTarget, "[DPAPI Worker] Running background encryption alignment...");
    align();
  }
}

std::optional<std::jthread> start_alignment_worker(std::shared_ptr<Clock> clock) {
  return spawn_supervised(kAlignmentWorkerThreadName, [clock = std::move(clock)](std::stop_token stop) {
    run_alignment_worker(*clock, stop);
  });
}

}  // namespace tavrelo::setup
