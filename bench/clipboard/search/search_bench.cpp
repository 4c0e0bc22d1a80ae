#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/clipboard_history_seed.h"
#include "clipboard/history/history_changes.h"
#include "clipboard/history/history_query.h"
#include "database/clipboard_search_index.h"
#include "database/connection.h"
#include "database/shared_connection.h"

// The text search of the clipboard history (the candidate statement behind the history command's
// search): a rare, a middling and a common term over 100,000 entries that carry embeddings as a
// long-used history does. The same over 1,000,000 entries (no embeddings) takes minutes to build
// and runs only when asked for: --benchmark_filter=Million.
namespace tavrelo::clipboard::bench {
namespace {

// One history at a time: the shared connection holds one database.
std::unique_ptr<tavrelo::bench::SeededHistory>& current_history() {
  static std::unique_ptr<tavrelo::bench::SeededHistory> current;
  return current;
}

void prepare_history(int entries) {
  static int current_entries = 0;
  auto& current = current_history();
  if (current && current_entries == entries) return;
  current.reset();
  current = std::make_unique<tavrelo::bench::SeededHistory>(
      tavrelo::bench::HistorySeed{.entries = entries, .with_embeddings = entries <= 100'000});
  current_entries = entries;
}

// The candidate statement of a history search: the first 1000 matches in history order.
void search(benchmark::State& state, int entries, const std::string& text,
            std::optional<ClipboardFilter> filter) {
  prepare_history(entries);
  std::size_t found_rows = 0;
  for (auto _ : state) {
    auto found = list_clipboard_history_decrypted(filter, 1000, 0, text, false);
    if (!found) {
      state.SkipWithError(found.error_text().c_str());
      return;
    }
    found_rows = found->size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["rows"] = static_cast<double>(found_rows);
}

void BM_Search(benchmark::State& state, int entries, const char* text) {
  search(state, entries, text, std::nullopt);
}

void BM_SearchTagged(benchmark::State& state, int entries, const char* text) {
  search(state, entries, text, ClipboardFilter{.tag = "work"});
}

// "#9999" matches a handful of entries, "#12" about one in a hundred (mostly in one stretch of the
// history), "invoice" almost half.
BENCHMARK_CAPTURE(BM_Search, rare, 100'000, "#9999")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, middling, 100'000, "#12")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, common, 100'000, "invoice")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, absent, 100'000, "zebra")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, short_term, 100'000, "#9")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchTagged, rare, 100'000, "#9999")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchTagged, common, 100'000, "invoice")->Unit(benchmark::kMillisecond);

// The first start after an update that brings the index: building it over an existing history.
void BM_IndexBuild(benchmark::State& state) {
  prepare_history(100'000);
  for (auto _ : state) {
    auto built =
        database::shared_connection().with_connection([](database::Connection& connection) -> Status {
          TAVRELO_TRY(connection.execute("DROP TABLE clipboard_history_search"));
          return database::ensure_clipboard_search_index(connection);
        });
    if (!built.ok()) state.SkipWithError(built.error_text().c_str());
  }
}
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond)->Iterations(1);

// Clearing a full history, whose every row the index forgets too; the history is rebuilt for
// whatever runs next.
void BM_ClearHistory(benchmark::State& state) {
  prepare_history(100'000);
  for (auto _ : state) {
    auto cleared = clear_clipboard_history();
    if (!cleared.ok()) state.SkipWithError(cleared.error_text().c_str());
  }
  current_history().reset();
}
BENCHMARK(BM_ClearHistory)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_CAPTURE(BM_Search, Million_rare, 1'000'000, "#9999")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, Million_middling, 1'000'000, "#12")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, Million_common, 1'000'000, "invoice")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, Million_absent, 1'000'000, "zebra")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, Million_short_term, 1'000'000, "#9")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo::clipboard::bench

// Without a filter of its own the run leaves out the million-entry cases, whose history takes
// minutes to build.
int main(int argc, char** argv) {
  std::vector<char*> arguments(argv, argv + argc);
  std::string default_filter = "--benchmark_filter=-Million";
  bool filtered = false;
  for (int i = 1; i < argc; ++i)
    filtered = filtered || std::string_view(argv[i]).starts_with("--benchmark_filter");
  if (!filtered) arguments.push_back(default_filter.data());
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
