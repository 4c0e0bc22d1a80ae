#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "activity/dashboard/page_data.h"
#include "activity/store/activity_database.h"
#include "bench/database/bench_folder.h"
#include "utils/rfc3339.h"

namespace tavrelo::activity::bench {
namespace {

using database::bench::BenchFolder;
using std::chrono::seconds;

constexpr int kEvents = 8'640;  // a day of samples every ten seconds
constexpr int kSessions = 500;
const dates::Date kDay{std::chrono::year{2026}, std::chrono::March, std::chrono::day{10}};

ActivityKey page_key() {
  return ActivityKey(std::vector<std::uint8_t>(32, 0x5a));
}

Status insert_events(database::Connection& connection, Clock::WallTime midnight) {
  TAVRELO_ASSIGN_OR_RETURN(
      auto insert, connection.prepare("INSERT INTO raw_events (timestamp_start, timestamp_end, app_name, "
                                      "browser_domain, event_type, event_value, privacy_level, created_at) "
                                      "VALUES (?1, ?1, ?2, ?3, ?4, ?5, 'safe', ?1)"));
  for (int i = 0; i < kEvents; ++i) {
    const bool density = i % 2 == 1;
    insert.reset();
    TAVRELO_TRY(insert.bind_text(1, format_rfc3339(midnight + seconds{10 * i})));
    TAVRELO_TRY(insert.bind_text(2, "Application " + std::to_string(i % 40)));
    if (density) {
      TAVRELO_TRY(insert.bind_null(3));
      TAVRELO_TRY(insert.bind_text(4, "input_density"));
      TAVRELO_TRY(insert.bind_text(5, "keystrokes:" + std::to_string(i % 90) +
                                          ";mouse:4;seconds:10;backspaces:1;"
                                          "wpm:40;sentiment:steady"));
    } else {
      TAVRELO_TRY(insert.bind_text(3, "site" + std::to_string(i % 25) + ".example"));
      TAVRELO_TRY(insert.bind_text(4, "active_window"));
      TAVRELO_TRY(insert.bind_text(5, "category:Coding"));
    }
    TAVRELO_TRY(insert.run());
  }
  return {};
}

Status insert_sessions(database::Connection& connection, Clock::WallTime midnight) {
  TAVRELO_ASSIGN_OR_RETURN(auto insert,
                           connection.prepare("INSERT INTO derived_sessions (id, session_start, session_end, "
                                              "focus_session_type, context_switch_count) VALUES (?1, ?2, ?3, "
                                              "'deep_work', ?4)"));
  const auto length = seconds{86'400 / kSessions};
  for (int i = 0; i < kSessions; ++i) {
    insert.reset();
    TAVRELO_TRY(insert.bind_text(1, "session-" + std::to_string(i)));
    TAVRELO_TRY(insert.bind_text(2, format_rfc3339(midnight + length * i)));
    TAVRELO_TRY(insert.bind_text(3, format_rfc3339(midnight + length * (i + 1))));
    TAVRELO_TRY(insert.bind_int64(4, i % 5));
    TAVRELO_TRY(insert.run());
  }
  return {};
}

// A full day in the file, with the local zone set to UTC so that the day is the window filled.
void fill_day(const std::filesystem::path& path) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  auto database = open_activity_db(path, page_key());
  const Clock::WallTime midnight{std::chrono::sys_days{kDay}};
  (void)database::in_transaction(database->connection(), [&]() -> Status {
    TAVRELO_TRY(insert_events(database->connection(), midnight));
    return insert_sessions(database->connection(), midnight);
  });
}

// Opening the file and building a day's page over 8,640 events and 500 sessions (target: under
// 50 ms), with and without a chosen day.
void BM_ActivityPageOfAFullDay(benchmark::State& state) {
  BenchFolder folder;
  const auto path = folder.path() / "activity.db";
  fill_day(path);
  const bool day_chosen = state.range(0) == 1;
  for (auto _ : state) {
    auto database = open_activity_db(path, page_key());
    auto page =
        read_activity_page(database->connection(), day_chosen ? std::optional(kDay) : std::nullopt, kDay);
    if (!page || page->page.dashboard.input_density_timeline.size() != (day_chosen ? kEvents / 2 : 2'500)) {
      state.SkipWithError("page not built over the day");
    }
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_ActivityPageOfAFullDay)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo::activity::bench
