#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "activity/journal/journal_entries.h"
#include "activity/store/activity_database.h"
#include "bench/database/bench_folder.h"
#include "utils/rfc3339.h"

namespace tavrelo::activity::bench {
namespace {

constexpr int kJournals = 1'000;

using database::bench::BenchFolder;

ActivityKey journal_key() {
  return ActivityKey(std::vector<std::uint8_t>(32, 0x5e));
}

// A file with 1,000 daily journals of about 3 KB of text each; one in ten mentions "Parser".
void fill_journals(const std::filesystem::path& path) {
  auto database = open_activity_db(path, journal_key());
  const auto first_day = parse_rfc3339("2023-01-01T18:00:00+00:00").value();
  const std::string body(3'000, 'w');
  (void)database::in_transaction(database->connection(), [&]() -> Status {
    TAVRELO_ASSIGN_OR_RETURN(
        auto insert,
        database->connection().prepare(
            "INSERT INTO journals (id, date, title, emoji, truth_score, dominant_state, journal_json, "
            "rendered_markdown, created_at, updated_at) VALUES (?1, ?2, ?3, '📝', 90, 'deep_work', "
            "'{}', ?4, ?5, ?5)"));
    for (int i = 0; i < kJournals; ++i) {
      const std::string created = format_rfc3339(first_day + std::chrono::hours(24 * i));
      TAVRELO_TRY(insert.bind_text(1, "journal-" + std::to_string(i)));
      TAVRELO_TRY(insert.bind_text(2, created.substr(0, 10)));
      TAVRELO_TRY(insert.bind_text(3, i % 10 == 0 ? "Parser day" : "Ordinary day"));
      TAVRELO_TRY(insert.bind_text(4, "# Day " + std::to_string(i) + "\n" + body));
      TAVRELO_TRY(insert.bind_text(5, created));
      TAVRELO_TRY(insert.run());
      insert.reset();
    }
    return {};
  });
}

// Opening the file and searching 1,000 journals, one page of 20 (target: under 20 ms).
void BM_OpenAndSearchJournals(benchmark::State& state) {
  BenchFolder folder;
  const auto path = folder.path() / "activity.db";
  fill_journals(path);
  JournalQuery query;
  query.search = "parser";
  for (auto _ : state) {
    auto database = open_activity_db(path, journal_key());
    auto entries = list_journal_entries(database->connection(), query);
    if (!entries || entries->size() != 20) state.SkipWithError("journals not found");
    benchmark::DoNotOptimize(entries);
  }
}
BENCHMARK(BM_OpenAndSearchJournals)->Unit(benchmark::kMillisecond);

// Opening the file alone, the share of the figure above that is not the search.
void BM_OpenJournalFile(benchmark::State& state) {
  BenchFolder folder;
  const auto path = folder.path() / "activity.db";
  fill_journals(path);
  for (auto _ : state) {
    auto database = open_activity_db(path, journal_key());
    if (!database) state.SkipWithError("not opened");
    benchmark::DoNotOptimize(database);
  }
}
BENCHMARK(BM_OpenJournalFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo::activity::bench
