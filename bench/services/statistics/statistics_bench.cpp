// The statistics commands over three years of history: 100,000 expansions and 100,000 ledger
// events, local zone Asia/Jakarta. Each iteration is one whole command, worker hop included.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <unistd.h>
#include <string>

#include "commands/router/registry.h"
#include "commands/system/statistics_commands.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "utils/clock.h"
#include "utils/rfc3339.h"

namespace {

using namespace tavrelo;

constexpr int kExpansions = 100'000;
constexpr int kLedgerEvents = 100'000;
constexpr auto kHistory = std::chrono::hours(24 * 365 * 3);
const char* const kActions[][2] = {{"clipboard", "clipboard_reused"},   {"ai_chat", "ai_turn_completed"},
                                   {"vozuvivavi", "search_completed"},  {"journal", "journal_opened"},
                                   {"tasks", "task_completed_p2"},      {"tavrelo", "snippet_created"},
                                   {"clipboard", "clipboard_captured"}, {"activity_tracker", "tracker_day_summarized"}};

void execute(database::Connection& connection, const std::string& sql) {
  if (!connection.execute(sql)) std::abort();
}

// Seeds once per process: a data folder in the temporary folder, removed at exit.
class SeededHistory {
 public:
  SeededHistory() {
    setenv("TZ", "Asia/Jakarta", 1);
    tzset();
    folder_ = std::filesystem::temp_directory_path() / ("tavrelo-bench-statistics-" + std::to_string(getpid()));
    if (!database::initialize_storage(folder_).database_ready) std::abort();
    const auto now = process_clock().now();
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::int64_t> offset(0, std::chrono::duration_cast<std::chrono::seconds>(kHistory).count());
    auto status = database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
      execute(connection, "BEGIN");
      auto expansion = connection.prepare(
          "INSERT INTO usage_events (snippet_uuid, snippet_keyword, snippet_name, snippet_char_count, triggered_at) "
          "VALUES (?1, ?2, ?3, ?4, ?5)");
      for (int i = 0; i < kExpansions; ++i) {
        const std::string uuid = "snippet-" + std::to_string(random() % 400);
        expansion->reset();
        (void)expansion->bind_text(1, uuid);
        (void)expansion->bind_text(2, uuid + "-key");
        (void)expansion->bind_text(3, uuid + " name");
        (void)expansion->bind_int64(4, static_cast<std::int64_t>(random() % 300));
        (void)expansion->bind_text(5, format_rfc3339(now - std::chrono::seconds(offset(random))));
        if (!expansion->run()) std::abort();
      }
      auto event = connection.prepare(
          "INSERT INTO analytics_events (event_id, occurred_at, feature, action, outcome, surface, quantity, "
          "character_count, focus_duration_ms, support_context, legacy, created_at) "
          "VALUES (?1, ?2, ?3, ?4, 'success', 'background', 1, ?5, ?6, ?7, 0, ?2)");
      for (int i = 0; i < kLedgerEvents; ++i) {
        const auto& [feature, action] = kActions[random() % std::size(kActions)];
        event->reset();
        (void)event->bind_text(1, "analytics:" + std::to_string(i));
        (void)event->bind_text(2, format_rfc3339(now - std::chrono::seconds(offset(random))));
        (void)event->bind_text(3, feature);
        (void)event->bind_text(4, action);
        (void)event->bind_int64(5, static_cast<std::int64_t>(random() % 500));
        (void)event->bind_int64(6, static_cast<std::int64_t>(random() % 3'600'000));
        (void)event->bind_int64(7, static_cast<std::int64_t>(random() % 10 == 0));
        if (!event->run()) std::abort();
      }
      execute(connection, "COMMIT");
      return {};
    });
    if (!status) std::abort();
    commands::register_statistics_commands(registry_);
  }
  ~SeededHistory() {
    database::shared_connection().clear();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  void run(benchmark::State& state, const std::string& command, Json args) {
    const auto* found = registry_.find(command);
    for (auto _ : state) {
      auto answer = found->handler(commands::CommandCall{"main", commands::Args(command, args)});
      if (!answer) state.SkipWithError(answer.error_text().c_str());
      benchmark::DoNotOptimize(answer);
    }
  }

 private:
  std::filesystem::path folder_;
  commands::CommandRegistry registry_;
};

SeededHistory& history() {
  static SeededHistory seeded;
  return seeded;
}

void BM_GamificationState(benchmark::State& state) { history().run(state, "get_gamification_state", Json::object()); }
void BM_AchievementProgress(benchmark::State& state) {
  history().run(state, "get_achievement_progress", Json::object());
}
void BM_Breakdown30Days(benchmark::State& state) {
  history().run(state, "get_statistics_breakdown", Json{{"range", "days30"}});
}
void BM_TopSnippets(benchmark::State& state) { history().run(state, "get_top_snippets", Json{{"limit", 6}}); }

BENCHMARK(BM_GamificationState)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AchievementProgress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Breakdown30Days)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TopSnippets)->Unit(benchmark::kMillisecond);

}  // namespace
