#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string_view>

#include "bench/support/clipboard_history_seed.h"
#include "database/shared_connection.h"
#include "embeddings/embed_targets.h"
#include "embeddings/embedding_stats.h"

// What the background embedding worker and the settings page read from a large, mostly embedded
// database: 100,000 clipboard entries (10 without a vector), 100,000 expansion-history entries and
// 10,000 snippets, all embedded.
namespace tavrelo::embeddings::bench {
namespace {

constexpr int kEntries = 100'000;
constexpr int kSnippets = 10'000;
constexpr std::size_t kPending = 10;

void execute(std::string_view sql) {
  auto done = database::shared_connection().with_connection(
      [sql](database::Connection& connection) { return connection.execute(sql); });
  if (!done) throw std::runtime_error(done.error_text());
}

void add_snippets_and_history() {
  snippets::bench::seed_snippet_library(kSnippets, [](int, snippets::Snippet&) {});
  execute("UPDATE snippets SET embedding = randomblob(768)");
  execute("UPDATE clipboard_history SET embedding = NULL WHERE id % 10000 = 0");
  execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
      "INSERT INTO snippet_history (snippet_uuid, snippet_name, snippet_keyword, expanded_text, created_at, "
      "embedding) SELECT 'u' || i, 'name', 'kw', 'expanded text ' || i, '2026-01-01T00:00:00Z', "
      "randomblob(768) "
      "FROM n");
  execute("PRAGMA wal_checkpoint(TRUNCATE)");
}

tavrelo::bench::SeededHistory& fixture() {
  static tavrelo::bench::SeededHistory built({.entries = kEntries});
  static const bool extended = (add_snippets_and_history(), true);
  (void)extended;
  return built;
}

void BM_FetchEmbedTargets(benchmark::State& state) {
  fixture();
  for (auto _ : state) {
    auto targets = fetch_embed_targets(kPending);
    if (!targets || targets->size() != kPending) state.SkipWithError("fetch failed");
    benchmark::DoNotOptimize(targets);
  }
}
BENCHMARK(BM_FetchEmbedTargets)->Unit(benchmark::kMillisecond);

void BM_BackgroundEmbeddingStats(benchmark::State& state) {
  fixture();
  for (auto _ : state) {
    auto stats = background_embedding_stats();
    if (!stats || stats->clipboard_pending != static_cast<std::int64_t>(kPending))
      state.SkipWithError("stats failed");
    benchmark::DoNotOptimize(stats);
  }
}
BENCHMARK(BM_BackgroundEmbeddingStats)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo::embeddings::bench
