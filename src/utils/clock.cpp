#include "utils/clock.h"

#include <algorithm>

namespace tavrelo {

namespace {

constexpr auto kManualWaitSlice = std::chrono::milliseconds(2);
// Longer: the real-time clock's waiters see an advance a little later but wake less often.
constexpr auto kAdvanceableWaitSlice = std::chrono::milliseconds(10);

std::mutex g_process_clock_mutex;
std::shared_ptr<Clock> g_process_clock = std::make_shared<RealClock>();

}  // namespace

void Clock::sleep_for(Duration duration) {
  // A zero delay (a setting at 0) costs no timed wait.
  if (duration <= Duration::zero()) return;
  std::mutex mutex;
  std::condition_variable cv;
  std::unique_lock lock(mutex);
  wait_for(lock, cv, duration, [] { return false; });
}

RealClock::RealClock(WallTime start_wall_time)
    : wall_offset_(start_wall_time - std::chrono::system_clock::now()) {}

Clock::WallTime RealClock::now() const {
  return std::chrono::system_clock::now() + wall_offset_;
}

Clock::SteadyTime RealClock::steady_now() const {
  return std::chrono::steady_clock::now();
}

bool RealClock::wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                           SteadyTime deadline, const std::function<bool()>& ready) {
  return cv.wait_until(lock, deadline, ready);
}

ManualClock::ManualClock(WallTime start) : wall_(start), steady_(SteadyTime{std::chrono::hours(1)}) {}

Clock::WallTime ManualClock::now() const {
  std::lock_guard guard(mutex_);
  return wall_;
}

Clock::SteadyTime ManualClock::steady_now() const {
  std::lock_guard guard(mutex_);
  return steady_;
}

bool ManualClock::wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                             SteadyTime deadline, const std::function<bool()>& ready) {
  struct Counted {
    explicit Counted(std::atomic<std::size_t>& count) : count(count) { ++count; }
    ~Counted() { --count; }
    std::atomic<std::size_t>& count;
  } const counted(waiting_);
  while (!ready()) {
    if (steady_now() >= deadline) return ready();
    cv.wait_for(lock, kManualWaitSlice);
  }
  return true;
}

void ManualClock::advance(Duration by) {
  std::lock_guard guard(mutex_);
  wall_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(by);
  steady_ += by;
}

void ManualClock::set_wall_time(WallTime wall) {
  std::lock_guard guard(mutex_);
  wall_ = wall;
}

AdvanceableRealClock::AdvanceableRealClock(WallTime start_wall_time) : real_(start_wall_time) {}

Clock::WallTime AdvanceableRealClock::now() const {
  return real_.now() +
         std::chrono::duration_cast<std::chrono::system_clock::duration>(Duration(skipped_.load()));
}

Clock::SteadyTime AdvanceableRealClock::steady_now() const {
  return real_.steady_now() + Duration(skipped_.load());
}

bool AdvanceableRealClock::wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                                      SteadyTime deadline, const std::function<bool()>& ready) {
  while (!ready()) {
    const Duration left = deadline - steady_now();
    if (left <= Duration::zero()) return ready();
    cv.wait_for(lock, std::min<Duration>(left, kAdvanceableWaitSlice));
  }
  return true;
}

void AdvanceableRealClock::advance(Duration by) {
  skipped_ += by.count();
}

Clock& process_clock() {
  return *process_clock_handle();
}

std::shared_ptr<Clock> process_clock_handle() {
  std::lock_guard guard(g_process_clock_mutex);
  return g_process_clock;
}

void set_process_clock(std::shared_ptr<Clock> clock) {
  std::lock_guard guard(g_process_clock_mutex);
  g_process_clock = std::move(clock);
}

}  // namespace tavrelo
