#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/support/clipboard_history_seed.h"
#include "bench/support/no_wait_clock.h"
#include "clipboard/history/history_reads.h"
#include "injection/paste_queue/paste_queue.h"
#include "clipboard/history/pinned_order.h"
#include "database/shared_connection.h"
#include "platform/platform.h"
#include "utils/clock.h"

// The page's change signal and the pin reorder over a history of 100,000 entries, and one paste
// queue step with its fixed pauses taken out.
namespace tavrelo::clipboard::bench {
namespace {

constexpr int kEntries = 100'000;
constexpr std::int64_t kPinned = 1000;

// Every 100th entry a favourite, and the newest 1,000: two sets of 1,000 pins to reorder, spread
// over the whole table (a page written per pin) or together at its end.
bool mark_favourites() {
  return database::shared_connection()
      .with_connection([](database::Connection& connection) -> Status {
        return connection.execute(
            "UPDATE clipboard_history SET is_favorite = 1 WHERE id % 100 = 0 OR id > 99000");
      })
      .ok();
}

tavrelo::bench::SeededHistory& fixture() {
  static tavrelo::bench::SeededHistory built({.entries = kEntries, .with_embeddings = false});
  static const bool marked = mark_favourites();
  (void)marked;
  return built;
}

void BM_ClipboardSignal(benchmark::State& state) {
  fixture();
  for (auto _ : state) {
    auto signal = get_clipboard_signal();
    if (!signal || signal->entries != kEntries) state.SkipWithError("signal failed");
    benchmark::DoNotOptimize(signal);
  }
}
BENCHMARK(BM_ClipboardSignal)->Unit(benchmark::kMillisecond);

void BM_ReorderThousandPins(benchmark::State& state) {
  fixture();
  const std::int64_t first = state.range(0);
  const std::int64_t step = state.range(1);
  std::vector<std::int64_t> pins;
  for (std::int64_t n = 0; n < kPinned; ++n) pins.push_back(first + n * step);
  for (auto _ : state) {
    std::reverse(pins.begin(), pins.end());
    if (!reorder_clipboard_pins(pins)) state.SkipWithError("reorder failed");
  }
}
BENCHMARK(BM_ReorderThousandPins)
    ->ArgNames({"first", "step"})
    ->Args({100, 100})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReorderThousandPins)
    ->ArgNames({"first", "step"})
    ->Args({99'001, 1})
    ->Unit(benchmark::kMillisecond);

// The entry read, the clipboard write as the program's own, the use count and the caches; the
// chord is sent on a task of its own in the program and is left out.
void BM_PasteQueueStep(benchmark::State& state) {
  const auto& seeded = fixture();
  platform::PlatformOptions options;
  options.data_dir = seeded.folder() / "sim";
  options.profile_root = seeded.folder() / "sim-profile";
  auto desktop = platform::make_platform("sim", std::move(options));
  if (!desktop) {
    state.SkipWithError("no simulated desktop");
    return;
  }
  tavrelo::bench::NoWaitClock clock;
  const PasteStepServices services{(*desktop)->clipboard(), [] { return true; }, [] {}, clock};
  PasteQueue queue;
  std::int64_t id = 1;
  for (auto _ : state) {
    state.PauseTiming();
    queue.replace({id, id + 1});
    id = id % (kEntries - 2) + 1;
    state.ResumeTiming();
    auto answer = paste_next_queued_entry(queue, services);
    if (!answer || *answer) state.SkipWithError("paste step failed");
  }
}
BENCHMARK(BM_PasteQueueStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavrelo::clipboard::bench
