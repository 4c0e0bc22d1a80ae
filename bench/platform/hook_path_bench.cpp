#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "bench/support/latency_report.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"

namespace tavrelo::platform {
namespace {

// A sim platform in a throw-away folder with one hook thread running its message loop.
class HookPath {
 public:
  HookPath()
      : folder_(std::filesystem::temp_directory_path() / ("tavrelo-bench-" + std::to_string(::getpid()))) {
    platform_ =
        std::move(make_platform("sim", PlatformOptions{folder_, {}, std::make_shared<RealClock>()})).value();
    platform_->sim()->create_app(sim::AppSetup{.exe_name = "notepad.exe"});
    std::atomic<bool> ready{false};
    thread_ = std::thread([this, &ready] {
      auto queue = std::move(platform_->messaging().open_queue()).value();
      thread_id_ = queue->thread_id();
      (void)platform_->hooks().install_keyboard_hook(*queue, [this](const KeyEvent&) {
        seen_.fetch_add(1, std::memory_order_release);
        return HookVerdict::pass;
      });
      ready = true;
      while (queue->get().id != msg::kQuit) {
      }
    });
    while (!ready) std::this_thread::yield();
  }

  ~HookPath() {
    platform_->messaging().post_thread_message(thread_id_, Message{msg::kQuit, 0, 0});
    thread_.join();
    platform_.reset();
    std::filesystem::remove_all(folder_);
  }

  // Injects one record and waits until the hook procedure has returned for it.
  void inject_one(const InputRecord& record) {
    const auto before = seen_.load(std::memory_order_acquire);
    platform_->injection().send_input(std::span(&record, 1));
    while (seen_.load(std::memory_order_acquire) == before) {
    }
  }

  Platform& platform() { return *platform_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<Platform> platform_;
  std::atomic<std::uint64_t> seen_{0};
  ThreadId thread_id_ = 0;
  std::thread thread_;
};

// The scheduler's share: one hand-off between two sleeping threads, at the spacings below.
void BM_ConditionVariableWake(benchmark::State& state) {
  tavrelo::bench::run_wake_ping_pong(state);
}
BENCHMARK(BM_ConditionVariableWake)->Arg(0)->Iterations(20000);
BENCHMARK(BM_ConditionVariableWake)->Arg(1000)->Iterations(5000);

// From the injection call until the hook procedure on the hook thread has returned: the input
// thread's and the hook thread's wake-ups and the hand-offs between them. Arg: the pause between
// keys in microseconds (0: back to back; 1000: both threads asleep at every key).
void BM_InjectedKeyToHookReturn(benchmark::State& state) {
  HookPath path;
  const auto pause = std::chrono::microseconds(state.range(0));
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  bool up = false;
  for (auto _ : state) {
    if (pause.count() > 0) {
      state.PauseTiming();
      std::this_thread::sleep_for(pause);
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    path.inject_one(InputRecord::key(vk::kShift, up));  // no text: the app's box stays empty
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    up = !up;
  }
  path.platform().sim()->settle();
  tavrelo::bench::report_latency(state, micros);
}
BENCHMARK(BM_InjectedKeyToHookReturn)->Arg(0)->Iterations(20000);
BENCHMARK(BM_InjectedKeyToHookReturn)->Arg(1000)->Iterations(5000);

void BM_InjectedCharacterThroughHookIntoApp(benchmark::State& state) {
  HookPath path;
  for (auto _ : state) {
    const InputRecord record = InputRecord::unicode_unit(u'x', false);
    path.platform().injection().send_input(std::span(&record, 1));
    path.platform().sim()->settle();
  }
}
BENCHMARK(BM_InjectedCharacterThroughHookIntoApp);

}  // namespace
}  // namespace tavrelo::platform
