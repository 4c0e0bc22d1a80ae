#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "activity/dashboard/context_rules.h"
#include "activity/store/activity_database.h"
#include "bench/database/bench_folder.h"

namespace tavrelo::activity::bench {
namespace {

constexpr int kDashboardRows = 1'000;

using database::bench::BenchFolder;

ActivityKey dashboard_key() {
  return ActivityKey(std::vector<std::uint8_t>(32, 0x3d));
}

// A file with 1,000 pins and 1,000 notification rules.
void fill_dashboard(const std::filesystem::path& path) {
  auto database = open_activity_db(path, dashboard_key());
  const auto start = std::chrono::system_clock::now();
  (void)database::in_transaction(database->connection(), [&]() -> Status {
    for (int i = 0; i < kDashboardRows; ++i) {
      const auto when = start + std::chrono::seconds(i);
      TAVRELO_TRY(pin_context(database->connection(), "app", "Application " + std::to_string(i), when));
      TAVRELO_TRY(add_notification_rule(database->connection(), "break", 30, i % 2 == 0, when));
    }
    return {};
  });
}

// Opening the file and listing 1,000 pins (target: under 10 ms).
void BM_OpenAndListPinnedContexts(benchmark::State& state) {
  BenchFolder folder;
  const auto path = folder.path() / "activity.db";
  fill_dashboard(path);
  for (auto _ : state) {
    auto database = open_activity_db(path, dashboard_key());
    auto pins = list_pinned_contexts(database->connection(), std::chrono::system_clock::now());
    if (!pins || pins->size() != kDashboardRows) state.SkipWithError("pins not listed");
    benchmark::DoNotOptimize(pins);
  }
}
BENCHMARK(BM_OpenAndListPinnedContexts)->Unit(benchmark::kMillisecond);

// Opening the file and listing 1,000 notification rules (target: under 10 ms).
void BM_OpenAndListNotificationRules(benchmark::State& state) {
  BenchFolder folder;
  const auto path = folder.path() / "activity.db";
  fill_dashboard(path);
  for (auto _ : state) {
    auto database = open_activity_db(path, dashboard_key());
    auto rules = list_notification_rules(database->connection());
    if (!rules || rules->size() != kDashboardRows) state.SkipWithError("rules not listed");
    benchmark::DoNotOptimize(rules);
  }
}
BENCHMARK(BM_OpenAndListNotificationRules)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo::activity::bench
