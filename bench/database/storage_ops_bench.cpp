#include <benchmark/benchmark.h>

#include <optional>

#include "bench_folder.h"
#include "database/analytics/analytics_ids.h"
#include "database/analytics/analytics_recorder.h"
#include "database/analytics/analytics_writer.h"
#include "database/blur_list.h"
#include "database/history/usage_messages.h"
#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"

namespace tavrelo::database::bench {
namespace {

// A started storage core in a temporary folder for the length of one benchmark.
class StartedStorage {
 public:
  StartedStorage() { (void)initialize_storage(folder_.path() / "data"); }
  ~StartedStorage() {
    shared_connection().clear();
    record_database_path(std::nullopt);
    load_blurred_items();
  }

 private:
  BenchFolder folder_;
};

void BM_ReadPreference(benchmark::State& state) {
  StartedStorage storage;
  for (auto _ : state) {
    auto value = read_preference("smart_shorthand_model");
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_ReadPreference);

void BM_WritePreference(benchmark::State& state) {
  StartedStorage storage;
  for (auto _ : state) {
    auto outcome = write_preference("clipboard_restore_delay", "300");
    benchmark::DoNotOptimize(outcome);
  }
}
BENCHMARK(BM_WritePreference);

// The shared recording routine as a feature calls it: id derivation, validation, and either one
// insertion on the calling thread (argument 0) or a hand-over to the running writer (argument 1).
void BM_TrackAnalyticsEventLocked(benchmark::State& state) {
  StartedStorage storage;
  std::optional<AnalyticsWriter> writer;
  if (state.range(0) == 1) writer.emplace();
  const auto source = opaque_source_id("snippet", "uuid-of-some-snippet");
  std::size_t recorded_since_flush = 0;
  for (auto _ : state) {
    // Features record in bursts far below the queue's size; let the writer catch up between them.
    if (writer && ++recorded_since_flush == AnalyticsWriter::kQueueCapacity / 2) {
      state.PauseTiming();
      writer->flush();
      recorded_since_flush = 0;
      state.ResumeTiming();
    }
    auto recorded =
        track_analytics_event_locked(AnalyticsFeature::Tavrelo, AnalyticsAction::SnippetExpanded,
                                     AnalyticsOutcome::Success, source, AnalyticsSurface::Background,
                                     {.quantity = 1, .character_count = 42});
    benchmark::DoNotOptimize(recorded);
  }
  if (writer) writer->flush();  // outside the timed loop
}
BENCHMARK(BM_TrackAnalyticsEventLocked)->Arg(0)->Arg(1);

// What the typing path pays per usage event: one non-blocking offer.
void BM_OfferUsageEvent(benchmark::State& state) {
  UsageEventQueue queue(kUsageQueueCapacity);
  const UsageEvent event{"uuid", ";kw", "name", "2026-01-01T00:00:00+00:00", 12};
  for (auto _ : state) {
    benchmark::DoNotOptimize(queue.try_push(event));
    benchmark::DoNotOptimize(queue.try_pop());
  }
}
BENCHMARK(BM_OfferUsageEvent);

}  // namespace
}  // namespace tavrelo::database::bench
