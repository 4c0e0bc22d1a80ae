#include "utils/threads/background_work.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace tavrelo::runtime {

namespace {

struct BackgroundWork {
  std::mutex mutex;
  std::condition_variable finished;
  std::size_t running = 0;
  Clock::SteadyTime wait_until{};
};

BackgroundWork& background_work() {
  static BackgroundWork work;
  return work;
}

void end_background_work() {
  BackgroundWork& work = background_work();
  std::lock_guard lock(work.mutex);
  --work.running;
  work.finished.notify_all();
}

}  // namespace

BackgroundTicket begin_background_work(Clock::Duration wait_limit) {
  BackgroundWork& work = background_work();
  {
    std::lock_guard lock(work.mutex);
    ++work.running;
    work.wait_until = std::max(work.wait_until, process_clock().steady_now() + wait_limit);
  }
  // The deleter runs once the last copy of the ticket goes; the pointer itself is never read.
  static const int kTicketTarget = 0;
  return BackgroundTicket(&kTicketTarget, [](const void*) { end_background_work(); });
}

bool wait_for_background_work() {
  BackgroundWork& work = background_work();
  Clock& clock = process_clock();
  std::unique_lock lock(work.mutex);
  // A limit may grow while waiting: work that starts more work gives its own limit.
  while (work.running > 0 && clock.steady_now() < work.wait_until) {
    const Clock::SteadyTime deadline = work.wait_until;
    clock.wait_until(lock, work.finished, deadline,
                     [&] { return work.running == 0 || work.wait_until != deadline; });
  }
  return work.running == 0;
}

}  // namespace tavrelo::runtime
