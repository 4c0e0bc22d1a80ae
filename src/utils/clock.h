#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace tavrelo {

// Every timeout, debounce, cache age and periodic task takes its time from a Clock, so tests
// advance a manual clock instead of sleeping.
class Clock {
 public:
  using WallTime = std::chrono::system_clock::time_point;
  using SteadyTime = std::chrono::steady_clock::time_point;
  using Duration = std::chrono::steady_clock::duration;

  virtual ~Clock() = default;

  // Wall time (UTC), for timestamps.
  virtual WallTime now() const = 0;
  // Monotonic time, for timeouts and intervals.
  virtual SteadyTime steady_now() const = 0;

  // Waits on `cv` (with `lock` held on entry and on return) until `ready()` holds or the clock
  // reaches `deadline`. Returns the final value of `ready()`.
  virtual bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                          SteadyTime deadline, const std::function<bool()>& ready) = 0;

  bool wait_for(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, Duration timeout,
                const std::function<bool()>& ready) {
    return wait_until(lock, cv, steady_now() + timeout, ready);
  }

  // Sleeps until the clock has moved on by `duration`.
  void sleep_for(Duration duration);
};

// The system clocks; the wall time may start at a chosen instant and runs on from there.
class RealClock final : public Clock {
 public:
  RealClock() = default;
  explicit RealClock(WallTime start_wall_time);

  WallTime now() const override;
  SteadyTime steady_now() const override;
  bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, SteadyTime deadline,
                  const std::function<bool()>& ready) override;

 private:
  std::chrono::system_clock::duration wall_offset_{};
};

// A clock a test can move on at once (both its wall and its steady time).
class AdvanceableClock : public Clock {
 public:
  virtual void advance(Duration by) = 0;
};

// Time moves only when a test advances it. Waiters re-check in short real-time slices, so an
// advance is seen without any notification protocol between the clock and the waiter.
class ManualClock final : public AdvanceableClock {
 public:
  explicit ManualClock(WallTime start = WallTime{std::chrono::seconds{1'767'225'600}});

  WallTime now() const override;
  SteadyTime steady_now() const override;
  bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, SteadyTime deadline,
                  const std::function<bool()>& ready) override;

  void advance(Duration by) override;
  void set_wall_time(WallTime wall);
  // How many threads wait on this clock now: a test moves it on once the wait it means has begun.
  std::size_t waiting() const { return waiting_.load(); }

 private:
  mutable std::mutex mutex_;
  WallTime wall_;
  SteadyTime steady_;
  std::atomic<std::size_t> waiting_{0};
};

// Real time that a test may also move on at once (the program under its test control): every
// wait ends at its real deadline or earlier, once an advance has brought the deadline near.
// Waiters re-check in short real-time slices, as with the manual clock.
class AdvanceableRealClock final : public AdvanceableClock {
 public:
  explicit AdvanceableRealClock(WallTime start_wall_time = std::chrono::system_clock::now());

  WallTime now() const override;
  SteadyTime steady_now() const override;
  bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, SteadyTime deadline,
                  const std::function<bool()>& ready) override;

  void advance(Duration by) override;

 private:
  RealClock real_;
  std::atomic<Duration::rep> skipped_{0};
};

// The process-wide clock: a RealClock until something else is installed (at start-up, or by a test).
Clock& process_clock();
std::shared_ptr<Clock> process_clock_handle();
void set_process_clock(std::shared_ptr<Clock> clock);

}  // namespace tavrelo
