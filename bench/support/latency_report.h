#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavrelo::bench {

// Reports per-call durations in microseconds as the counters <prefix>p50_us, p99_us and max_us.
void report_latency(benchmark::State& state, std::vector<double>& micros, const std::string& prefix = "");

// Two threads handing a turn back and forth through a condition variable, as the threads of the
// typing road hand a key on. `ping` wakes the other thread and returns how long it took to run:
// the scheduler's share of one hand-off, measured beside the road on the same machine.
class WakePingPong {
 public:
  WakePingPong();
  ~WakePingPong();
  WakePingPong(const WakePingPong&) = delete;
  WakePingPong& operator=(const WakePingPong&) = delete;

  // Microseconds from the notification until the woken thread runs.
  double ping();

 private:
  void answer();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::chrono::steady_clock::time_point sent_;
  double woken_after_us_ = 0;
  bool pinged_ = false;
  bool answered_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

// One hand-off per iteration, `pause_us` (the benchmark's argument) apart: 0 back to back, 1000
// for a thread that has gone to sleep, as between keys typed by a person.
void run_wake_ping_pong(benchmark::State& state);

}  // namespace tavrelo::bench
