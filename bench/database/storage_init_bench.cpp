#include <benchmark/benchmark.h>

#include <string>

#include "bench_folder.h"
#include "database/blur_list.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"

namespace tavrelo::database::bench {
namespace {

constexpr int kSnippets = 10'000;
constexpr int kClipboardRows = 100'000;

// Fills a database with many snippets and clipboard rows in one transaction each.
void fill(Connection& connection, bool migrated) {
  (void)connection.execute("BEGIN");
  auto snippet = connection.prepare(
      "INSERT INTO snippets (uuid, name, keyword, snippet, created_at, modified_at) VALUES (?1, ?2, ?3, ?4, "
      "'2026-01-01T00:00:00+00:00', '2026-01-01T00:00:00+00:00')");
  for (int i = 0; i < kSnippets; ++i) {
    const auto n = std::to_string(i);
    (void)snippet->bind_text(1, "uuid-" + n);
    (void)snippet->bind_text(2, "Snippet " + n);
    (void)snippet->bind_text(3, ";s" + n);
    (void)snippet->bind_text(4, "Expansion text number " + n + " with a little more body to it.");
    (void)snippet->run();
    snippet->reset();
  }
  auto clip = connection.prepare(migrated ? "INSERT INTO clipboard_history (content, created_at, content_hash) "
                                            "VALUES (?1, '2026-01-01T00:00:00+00:00', ?2)"
                                          : "INSERT INTO clipboard_history (content, created_at) "
                                            "VALUES (?1, '2026-01-01T00:00:00+00:00')");
  for (int i = 0; i < kClipboardRows; ++i) {
    const auto n = std::to_string(i);
    (void)clip->bind_text(1, "Clipboard entry " + n);
    if (migrated) (void)clip->bind_text(2, "hash-" + n);
    (void)clip->run();
    clip->reset();
  }
  (void)connection.execute("COMMIT");
}

void stop_storage() {
  shared_connection().clear();
  record_database_path(std::nullopt);
  load_blurred_items();
}

void BM_InitializeFreshStorage(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    BenchFolder folder;
    state.ResumeTiming();
    auto report = initialize_storage(folder.path() / "data");
    benchmark::DoNotOptimize(report);
    state.PauseTiming();
    stop_storage();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InitializeFreshStorage)->Unit(benchmark::kMillisecond);

// The usual start: an up-to-date file with a large library; no ALTER, no index to build.
void BM_InitializeLargeCurrentStorage(benchmark::State& state) {
  BenchFolder folder;
  const auto data_dir = folder.path() / "data";
  (void)initialize_storage(data_dir);
  (void)shared_connection().with_connection([](Connection& connection) -> Status {
    fill(connection, true);
    return {};
  });
  stop_storage();
  for (auto _ : state) {
    auto report = initialize_storage(data_dir);
    if (!report.database_ready || report.migrations.columns_added != 0) state.SkipWithError("unexpected start");
    state.PauseTiming();
    stop_storage();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InitializeLargeCurrentStorage)->Unit(benchmark::kMillisecond);

// The first start after an update: an older file whose snippets and clipboard tables lack the
// migrated columns, so every ALTER runs. Argument 0: the file has no index either, so four
// indices are built over its rows; argument 1: it already has every index whose columns it has,
// so only the ALTERs and the two dependent indices remain.
void BM_MigrateLargeOlderStorage(benchmark::State& state) {
  BenchFolder folder;
  const auto template_path = folder.path() / "template.db";
  {
    auto connection = Connection::open(template_path.string());
    (void)connection->execute(
        "PRAGMA journal_mode=DELETE;"
        "CREATE TABLE snippets (uuid TEXT PRIMARY KEY, name TEXT NOT NULL, keyword TEXT NOT NULL, snippet TEXT NOT "
        "NULL, description TEXT DEFAULT '', matching_mode TEXT DEFAULT 'Strict', case_sensitivity TEXT DEFAULT "
        "'CaseSensitive', group_id TEXT, enabled INTEGER DEFAULT 1, created_at TEXT NOT NULL, modified_at TEXT NOT "
        "NULL, last_used_at TEXT, ai_generated INTEGER DEFAULT 0, embedding BLOB);"
        "CREATE TABLE clipboard_history (id INTEGER PRIMARY KEY AUTOINCREMENT, content TEXT NOT NULL, content_type "
        "TEXT DEFAULT 'Text', source_app TEXT, created_at TEXT NOT NULL, embedding BLOB);");
    fill(*connection, false);
    if (state.range(0) == 1) {
      (void)connection->execute(
          "CREATE INDEX idx_clipboard_created_at ON clipboard_history(created_at);"
          "CREATE UNIQUE INDEX idx_snippets_keyword ON snippets(keyword)");
    }
  }
  const auto data_dir = folder.path() / "data";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(data_dir);
    std::filesystem::create_directories(data_dir);
    std::filesystem::copy_file(template_path, data_dir / "tavrelo.db");
    state.ResumeTiming();
    auto report = initialize_storage(data_dir);
    if (!report.database_ready || report.migrations.columns_added == 0) state.SkipWithError("no migration ran");
    state.PauseTiming();
    stop_storage();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MigrateLargeOlderStorage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo::database::bench
