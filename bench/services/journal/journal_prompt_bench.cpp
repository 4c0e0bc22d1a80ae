#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "activity/journal/git_context.h"
#include "activity/store/activity_database.h"
#include "bench/database/bench_folder.h"
#include "services/journal/journal_day_events.h"
#include "services/journal/journal_request.h"
#include "support/working_directory.h"
#include "utils/rfc3339.h"

namespace tavrelo::journal::bench {
namespace {

constexpr int kEventsPerDay = 8'640;  // one sample every 10 s

activity::ActivityKey bench_key() {
  return activity::ActivityKey(std::vector<std::uint8_t>(32, 0x6a));
}

// A day of samples: a focus change on every third, activity figures on the others, so that
// nearly every event becomes a prompt line and the day is condensed in 44 slices.
void fill_day(const std::filesystem::path& path, Clock::WallTime start) {
  auto database = activity::open_activity_db(path, bench_key());
  (void)database::in_transaction(database->connection(), [&]() -> Status {
    TAVRELO_ASSIGN_OR_RETURN(
        auto insert,
        database->connection().prepare(
            "INSERT INTO raw_events (timestamp_start, timestamp_end, app_name, window_title, "
            "event_type, event_value, privacy_level, created_at) VALUES (?1, ?1, ?2, ?3, ?4, ?5, "
            "'safe', ?1)"));
    for (int i = 0; i < kEventsPerDay; ++i) {
      const bool focus = i % 3 == 0;
      TAVRELO_TRY(insert.bind_text(1, format_rfc3339(start + std::chrono::seconds(10 * i))));
      TAVRELO_TRY(insert.bind_text(2, "App " + std::to_string(i % 7)));
      TAVRELO_TRY(insert.bind_text(3, "Window " + std::to_string(i % 11)));
      TAVRELO_TRY(insert.bind_text(4, focus ? "active_window" : "input_density"));
      TAVRELO_TRY(insert.bind_text(5, "keystrokes:" + std::to_string(i % 300)));
      TAVRELO_TRY(insert.run());
      insert.reset();
    }
    return {};
  });
}

// A fresh file holding one full day of samples, 2 March 2026.
struct FullDay {
  FullDay() {
    std::filesystem::create_directories(path.parent_path());
    fill_day(path, day.start);
  }
  database::bench::BenchFolder folder;
  std::filesystem::path path = folder.path() / "activity" / "activity.db";
  JournalDay day =
      journal_day(dates::Date{std::chrono::year{2026}, std::chrono::month{3}, std::chrono::day{2}},
                  parse_rfc3339("2026-03-02T12:00:00+00:00").value());
};

// Reading the day, its event lines, the 44 slice prompts (answered at once) and the journal
// prompt (target: under 20 ms). Run outside any repository: the git block's own cost is below.
void BM_DayPromptFromFullDay(benchmark::State& state) {
  const FullDay full;
  const SliceSummarizer instant = [](const std::string&, const std::string&) -> Result<std::string> {
    return std::string("- summarised");
  };
  const auto key = bench_key();
  const tavrelo::testing::ScopedWorkingDirectory outside_repository(full.folder.path());
  for (auto _ : state) {
    auto request = gather_journal_request(key, full.path, full.day, instant);
    if (!request || request->user_prompt.find("--- Activity Slice 44 ---") == std::string::npos)
      state.SkipWithError("no prompt");
    benchmark::DoNotOptimize(request);
  }
}
BENCHMARK(BM_DayPromptFromFullDay)->Unit(benchmark::kMillisecond);

// Opening the file and reading the day's event lines alone: the share of the figure above that is the
// database's.
void BM_ReadDayEventLines(benchmark::State& state) {
  const FullDay full;
  const auto key = bench_key();
  for (auto _ : state) {
    auto database = activity::open_activity_db(full.path, key);
    auto lines = read_day_event_lines(database->connection(), full.day.start, full.day.end);
    if (lines.size() != kEventsPerDay) state.SkipWithError("events not read");
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BM_ReadDayEventLines)->Unit(benchmark::kMillisecond);

// The git block of the working copy the bench runs in (three short git runs; nothing when it runs
// outside a repository), which the journal prompt adds to the figure above.
void BM_GitBlock(benchmark::State& state) {
  const auto here = std::filesystem::current_path();
  for (auto _ : state) benchmark::DoNotOptimize(activity::git_context_block(here));
}
BENCHMARK(BM_GitBlock)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo::journal::bench
