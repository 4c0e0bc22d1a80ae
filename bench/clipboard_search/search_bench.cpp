#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "clipboard/history_changes.h"
#include "clipboard/history_query.h"
#include "database/clipboard_search_index.h"
#include "database/connection.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "utils/rfc3339.h"

// The text search of the clipboard history (the candidate statement behind the history command's
// search): a rare, a middling and a common term over 100,000 entries that carry embeddings as a
// long-used history does. The same over 1,000,000 entries (no embeddings) takes minutes to build
// and runs only when asked for: --benchmark_filter=Million.
namespace tavrelo::clipboard::bench {
namespace {

constexpr std::size_t kDimension = 768;

const std::vector<std::string> kWords{"meeting", "invoice",  "project",  "deadline", "report", "client",
                                      "budget",  "design",   "review",   "release",  "server", "deploy",
                                      "config",  "function", "variable", "query",    "table",  "index",
                                      "commit",  "branch",   "coffee",   "address",  "phone",  "holiday",
                                      "travel",  "ticket",   "order",    "refund",   "policy", "contract"};

struct StatementCloser {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using RawStatement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

// A started database in a temporary folder with `entries` rows: a few words and "#<n>" each,
// every 5000th a pinned favourite, every 50th tagged "work".
class SearchFixture {
 public:
  SearchFixture(int entries, bool with_embeddings) {
    std::random_device entropy;
    folder_ = std::filesystem::temp_directory_path() / ("tavrelo-bench-search-" + std::to_string(entropy()));
    auto report = database::initialize_storage(folder_);
    if (!report.database_ready) throw std::runtime_error(report.error.value_or("storage did not start"));
    fill(entries, with_embeddings);
  }
  ~SearchFixture() {
    database::shared_connection().clear();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  SearchFixture(const SearchFixture&) = delete;
  SearchFixture& operator=(const SearchFixture&) = delete;

 private:
  static RawStatement prepare(sqlite3* connection, std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(connection, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    return RawStatement(raw);
  }

  static void bind_text(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }

  void fill(int entries, bool with_embeddings) {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> word(0, kWords.size() - 1);
    std::uniform_int_distribution<int> length(8, 30);
    const std::vector<float> vector(kDimension, 0.5f);
    const auto now = std::chrono::system_clock::now();
    (void)database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
      sqlite3* handle = connection.handle();
      (void)connection.execute("BEGIN");
      auto insert = prepare(handle,
                            "INSERT INTO clipboard_history (content, content_type, source_app, created_at, "
                            "is_favorite, pinned_order, use_count, content_hash, embedding) "
                            "VALUES (?1, 'Text', 'editor.exe', ?2, ?3, ?4, ?5, ?6, ?7)");
      auto tag = prepare(handle, "INSERT INTO clipboard_entry_tags (entry_id, tag) VALUES (?1, 'work')");
      for (int i = 0; i < entries; ++i) {
        std::string content;
        for (int w = length(random); w > 0; --w) content += kWords[word(random)] + " ";
        content += "#" + std::to_string(i);
        const bool favourite = i % 5000 == 0;
        bind_text(insert.get(), 1, content);
        bind_text(insert.get(), 2, format_rfc3339(now - std::chrono::seconds(60 * (entries - i))));
        sqlite3_bind_int(insert.get(), 3, favourite ? 1 : 0);
        sqlite3_bind_int(insert.get(), 4, favourite ? i / 5000 : 0);
        sqlite3_bind_int(insert.get(), 5, i % 7);
        bind_text(insert.get(), 6, "hash-" + std::to_string(i));
        if (with_embeddings)
          sqlite3_bind_blob(insert.get(), 7, vector.data(), static_cast<int>(vector.size() * sizeof(float)),
                            SQLITE_STATIC);
        else
          sqlite3_bind_null(insert.get(), 7);
        sqlite3_step(insert.get());
        sqlite3_reset(insert.get());
        if (i % 50 == 0) {
          sqlite3_bind_int64(tag.get(), 1, sqlite3_last_insert_rowid(handle));
          sqlite3_step(tag.get());
          sqlite3_reset(tag.get());
        }
      }
      TAVRELO_TRY(connection.execute("COMMIT"));
      // As a long-used database is: its pages in the main file, not in a write-ahead log of the fill.
      return connection.execute("PRAGMA wal_checkpoint(TRUNCATE)");
    });
  }

  std::filesystem::path folder_;
};

// One history at a time: the shared connection holds one database.
std::unique_ptr<SearchFixture>& current_history() {
  static std::unique_ptr<SearchFixture> current;
  return current;
}

void prepare_history(int entries) {
  static int current_entries = 0;
  auto& current = current_history();
  if (current && current_entries == entries) return;
  current.reset();
  current = std::make_unique<SearchFixture>(entries, entries <= 100'000);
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
