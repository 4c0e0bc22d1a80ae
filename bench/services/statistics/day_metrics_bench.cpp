// Collecting one day's metrics over a year of history: 100,000 snippet expansions, 100,000
// clipboard entries and 20,000 ledger events. Each iteration is one collection, the whole of
// which runs under the shared connection's lock (target: lock held under 20 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "services/statistics/day_metrics.h"
#include "utils/rfc3339.h"

namespace {

using namespace tavrelo;

constexpr int kExpansions = 100'000;
constexpr int kClipboardRows = 100'000;
constexpr int kLedgerEvents = 20'000;
constexpr std::int64_t kYearSeconds = 365LL * 24 * 3600;
const char* const kFeatures[] = {"clipboard", "ai_chat", "journal", "tasks", "mfa", "cross_feature"};
const char* const kContentTypes[] = {"Text", "Code", "Link"};

void must(Status status) {
  if (!status) std::abort();
}

// Seeds once per process: a data folder in the temporary folder, removed at exit.
class SeededYear {
 public:
  SeededYear() {
    folder_ =
        std::filesystem::temp_directory_path() / ("tavrelo-bench-day-metrics-" + std::to_string(getpid()));
    if (!database::initialize_storage(folder_).database_ready) std::abort();
    day_end_ = process_clock().now();
    day_start_ = day_end_ - std::chrono::hours(24);
    std::mt19937_64 random(11);
    std::uniform_int_distribution<std::int64_t> back(0, kYearSeconds);
    const auto when = [&] { return format_rfc3339(day_end_ - std::chrono::seconds(back(random))); };
    must(database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
      TAVRELO_TRY(connection.execute("BEGIN"));
      TAVRELO_ASSIGN_OR_RETURN(
          auto expansion, connection.prepare("INSERT INTO usage_events (snippet_uuid, snippet_keyword, "
                                             "snippet_name, snippet_char_count, triggered_at) VALUES (?1, "
                                             "?2, ?3, ?4, ?5)"));
      for (int i = 0; i < kExpansions; ++i) {
        const std::string key = "key" + std::to_string(i % 300);
        TAVRELO_TRY(expansion.bind_text(1, "uuid" + std::to_string(i % 300)));
        TAVRELO_TRY(expansion.bind_text(2, key));
        TAVRELO_TRY(expansion.bind_text(3, key));
        TAVRELO_TRY(expansion.bind_int64(4, 20 + i % 50));
        TAVRELO_TRY(expansion.bind_text(5, when()));
        TAVRELO_TRY(expansion.run());
        expansion.reset();
      }
      TAVRELO_ASSIGN_OR_RETURN(
          auto clip,
          connection.prepare("INSERT INTO clipboard_history (content, content_type, created_at) VALUES "
                             "(?1, ?2, ?3)"));
      for (int i = 0; i < kClipboardRows; ++i) {
        TAVRELO_TRY(clip.bind_text(1, "copied text number " + std::to_string(i)));
        TAVRELO_TRY(clip.bind_text(2, kContentTypes[i % 3]));
        TAVRELO_TRY(clip.bind_text(3, when()));
        TAVRELO_TRY(clip.run());
        clip.reset();
      }
      TAVRELO_ASSIGN_OR_RETURN(
          auto event,
          connection.prepare("INSERT INTO analytics_events (event_id, occurred_at, feature, action, "
                             "outcome, surface, quantity, created_at) VALUES (?1, ?2, ?3, 'used', "
                             "'success', 'background', 1, ?2)"));
      for (int i = 0; i < kLedgerEvents; ++i) {
        TAVRELO_TRY(event.bind_text(1, "analytics:bench" + std::to_string(i)));
        TAVRELO_TRY(event.bind_text(2, when()));
        TAVRELO_TRY(event.bind_text(3, kFeatures[i % 6]));
        TAVRELO_TRY(event.run());
        event.reset();
      }
      return connection.execute("COMMIT");
    }));
  }
  ~SeededYear() {
    database::shared_connection().clear();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  Clock::WallTime day_start_;
  Clock::WallTime day_end_;

 private:
  std::filesystem::path folder_;
};

SeededYear& seeded() {
  static SeededYear year;
  return year;
}

void BM_CollectDayMetricsUnderTheLock(benchmark::State& state) {
  SeededYear& year = seeded();
  for (auto _ : state) {
    auto metrics = database::shared_connection().with_connection([&](database::Connection& connection) {
      return Result<statistics::DayMetrics>(
          statistics::collect_day_metrics(connection, "today", year.day_start_, year.day_end_));
    });
    if (!metrics || !metrics->snippets || metrics->snippets->expansions == 0)
      state.SkipWithError("no day counted");
    benchmark::DoNotOptimize(metrics);
  }
}
BENCHMARK(BM_CollectDayMetricsUnderTheLock)->Unit(benchmark::kMillisecond);

}  // namespace
