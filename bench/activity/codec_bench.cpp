#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "activity/store/activity_database.h"
#include "bench/database/bench_folder.h"

namespace tavrelo::activity::bench {
namespace {

constexpr int kRawEvents = 10'000;

using database::bench::BenchFolder;

ActivityKey bench_key() {
  return ActivityKey(std::vector<std::uint8_t>(32, 0x5c));
}

void insert_raw_events(database::Connection& connection) {
  (void)database::in_transaction(connection, [&]() -> Status {
    auto insert = connection.prepare(
        "INSERT INTO raw_events (timestamp_start, timestamp_end, app_name, window_title, event_type, "
        "privacy_level, created_at) VALUES ('2026-01-01T09:00:00+00:00', '2026-01-01T09:00:05+00:00', ?1, "
        "?2, "
        "'foreground', 'standard', '2026-01-01T09:00:05+00:00')");
    TAVRELO_TRY(insert);
    for (int i = 0; i < kRawEvents; ++i) {
      TAVRELO_TRY(insert->bind_text(1, "editor-" + std::to_string(i % 17)));
      TAVRELO_TRY(insert->bind_text(2, "Window title of a document number " + std::to_string(i)));
      TAVRELO_TRY(insert->run());
      insert->reset();
    }
    return {};
  });
}

// 10,000 raw events in one transaction (target: under 150 ms).
void BM_InsertRawEventsInOneTransaction(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    BenchFolder folder;
    auto database = open_activity_db(folder.path() / "activity.db", bench_key());
    state.ResumeTiming();
    insert_raw_events(database->connection());
  }
}
BENCHMARK(BM_InsertRawEventsInOneTransaction)->Unit(benchmark::kMillisecond);

// Reading every column of those 10,000 rows (target: under 30 ms).
void BM_FullScanOfRawEvents(benchmark::State& state) {
  BenchFolder folder;
  const auto path = folder.path() / "activity.db";
  { insert_raw_events(open_activity_db(path, bench_key())->connection()); }
  auto database = open_activity_db(path, bench_key());
  for (auto _ : state) {
    auto scan = database->connection().prepare("SELECT * FROM raw_events");
    std::int64_t rows = 0;
    while (scan->step().value()) ++rows;
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_FullScanOfRawEvents)->Unit(benchmark::kMillisecond);

// Opening an existing file, keying it and checking the key (target: under 5 ms).
void BM_OpenKeyAndCheck(benchmark::State& state) {
  BenchFolder folder;
  const auto path = folder.path() / "activity.db";
  { insert_raw_events(open_activity_db(path, bench_key())->connection()); }
  for (auto _ : state) {
    auto database = open_activity_db(path, bench_key());
    benchmark::DoNotOptimize(database.ok());
  }
}
BENCHMARK(BM_OpenKeyAndCheck)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo::activity::bench
