#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "window_model/main_thread.h"
#include "window_model/window_registry.h"
#include "published_log.h"
#include "popups/eviction_safety.h"
#include "popups/idle_eviction.h"
#include "utils/clock.h"
#include "utils/threads/runtime.h"

namespace {

using namespace tavrelo;

constexpr const char* kEvictableLabels[] = {"clipboard-menu", "downloads-menu",  "mfa-menu", "tasks-menu",
                                            "input-modal",    "ai-creator-menu", "main"};

// A hide and the next show of one menu while every evictable window waits for its close: the
// gate, the table work, the timer started and aborted, and the two log lines.
void BM_ScheduleAndCancelWithAllLabelsPending(benchmark::State& state) {
  magic_menu::bench::publish_file_log();
  // The clock never moves: no timer fires while measured.
  auto clock = std::make_shared<ManualClock>();
  host::WindowRegistry windows;
  host::MainThread main_thread;
  magic_menu::EvictionSafety safety;
  runtime::Runtime runtime(2, 1, clock);
  magic_menu::IdleEviction eviction(windows, main_thread, runtime, safety,
                                    [](std::string_view) { return true; });
  for (const char* label : {"main", "ai-creator-menu"})
    (void)safety.store(label, {0, 1, true, false, false, false, true});
  for (const char* label : kEvictableLabels) eviction.schedule(label);

  for (auto _ : state) {
    eviction.schedule("main");
    eviction.cancel("main", "show");
  }
  for (const char* label : kEvictableLabels)
    if (label != std::string_view("main") && !eviction.is_pending(label))
      state.SkipWithError("a label fell out");
}
// Bounded: an aborted timer leaves the runtime's timer list only when its time comes.
BENCHMARK(BM_ScheduleAndCancelWithAllLabelsPending)->Iterations(200'000);

}  // namespace
