#include "setup/workers/memory_trim_worker.h"

#include "utils/threads/supervised_thread.h"

namespace tavrelo::setup {

void run_memory_trim_worker(Clock& clock, const std::stop_token& stop, const std::function<void()>& trim) {
  while (sleep_unless_stopped(clock, stop, kMemoryTrimInterval)) trim();
}

std::optional<std::jthread> start_memory_trim_worker(std::function<void()> trim,
                                                     std::shared_ptr<Clock> clock) {
  return spawn_supervised(kMemoryTrimThreadName,
                          [clock = std::move(clock), trim = std::move(trim)](std::stop_token stop) {
                            run_memory_trim_worker(*clock, stop, trim);
                          });
}

}  // namespace tavrelo::setup
