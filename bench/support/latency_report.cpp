#include "bench/support/latency_report.h"

#include <algorithm>

namespace tavrelo::bench {

void report_latency(benchmark::State& state, std::vector<double>& micros, const std::string& prefix) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) {
    return micros[std::min(micros.size() - 1,
                           static_cast<std::size_t>(q * static_cast<double>(micros.size())))];
  };
  state.counters[prefix + "p50_us"] = at(0.50);
  state.counters[prefix + "p99_us"] = at(0.99);
  state.counters[prefix + "max_us"] = micros.back();
}

WakePingPong::WakePingPong() : thread_([this] { answer(); }) {}

WakePingPong::~WakePingPong() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

double WakePingPong::ping() {
  std::unique_lock lock(mutex_);
  pinged_ = true;
  answered_ = false;
  sent_ = std::chrono::steady_clock::now();
  lock.unlock();
  changed_.notify_all();
  lock.lock();
  changed_.wait(lock, [this] { return answered_; });
  return woken_after_us_;
}

void WakePingPong::answer() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return pinged_ || stopping_; });
    if (stopping_) return;
    woken_after_us_ =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - sent_).count();
    pinged_ = false;
    answered_ = true;
    changed_.notify_all();
  }
}

void run_wake_ping_pong(benchmark::State& state) {
  WakePingPong ping_pong;
  const auto pause = std::chrono::microseconds(state.range(0));
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    if (pause.count() > 0) {
      state.PauseTiming();
      std::this_thread::sleep_for(pause);
      state.ResumeTiming();
    }
    micros.push_back(ping_pong.ping());
  }
  report_latency(state, micros);
}

}  // namespace tavrelo::bench
