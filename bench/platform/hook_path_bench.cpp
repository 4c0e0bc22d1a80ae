#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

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

void BM_InjectedKeyToHookReturn(benchmark::State& state) {
  HookPath path;
  bool up = false;
  for (auto _ : state) {
    path.inject_one(InputRecord::key(vk::kShift, up));  // no text: the app's box stays empty
    up = !up;
  }
  path.platform().sim()->settle();
}
BENCHMARK(BM_InjectedKeyToHookReturn);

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
