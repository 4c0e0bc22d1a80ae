#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "bench/support/latency_report.h"
#include "platform/x11/x11_hooks.h"
#include "platform/x11/x11_input.h"
#include "support/xvfb_display.h"

namespace tavrelo::platform::x11 {
namespace {

// Our own share of a key event: from the moment the recording hands it over until the hook
// procedure on the hook thread has returned its verdict (the server's and XTEST's time excluded).
void BM_RecordedKeyToHookVerdict(benchmark::State& state) {
  auto& display = testing::shared_xvfb_display();
  if (!display.running()) {
    state.SkipWithError("Xvfb is not available");
    return;
  }
  auto input = std::move(X11Input::open(display.name(), std::make_shared<RealClock>())).value();
  auto& hooks = dynamic_cast<X11Hooks&>(input->hooks());
  std::atomic<std::uint64_t> dispatched{0};
  std::atomic<std::int64_t> last_ns{0};
  hooks.on_dispatched([&](std::chrono::nanoseconds took) {
    last_ns.store(took.count(), std::memory_order_relaxed);
    dispatched.fetch_add(1, std::memory_order_release);
  });
  std::promise<ThreadId> started;
  std::thread hook_thread([&] {
    auto queue = std::move(input->messaging().open_queue()).value();
    (void)input->hooks().install_keyboard_hook(*queue, [](const KeyEvent&) { return HookVerdict::pass; });
    started.set_value(queue->thread_id());
    while (queue->get().id != msg::kQuit) {
    }
  });
  const ThreadId hook_thread_id = started.get_future().get();

  std::vector<double> micros;
  bool up = false;
  for (auto _ : state) {
    const auto before = dispatched.load(std::memory_order_acquire);
    const InputRecord record = InputRecord::key(vk::kLeftShift, up);  // no text reaches any window
    input->injection().send_input(std::span(&record, 1));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (dispatched.load(std::memory_order_acquire) == before &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    micros.push_back(static_cast<double>(last_ns.load(std::memory_order_relaxed)) / 1000.0);
    up = !up;
  }
  input->messaging().post_thread_message(hook_thread_id, Message{msg::kQuit, 0, 0});
  hook_thread.join();
  hooks.on_dispatched(nullptr);
  tavrelo::bench::report_latency(state, micros);
}
BENCHMARK(BM_RecordedKeyToHookVerdict)->Iterations(2000)->UseRealTime();

}  // namespace
}  // namespace tavrelo::platform::x11
