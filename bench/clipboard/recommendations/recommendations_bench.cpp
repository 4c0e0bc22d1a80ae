#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

#include "bench/support/clipboard_history_seed.h"
#include "clipboard/recommendations/analysis_pass.h"
#include "database/shared_connection.h"

// One recommendation pass over its worst case: 2,000 distinct recent rows with 768-value
// embeddings (no two group, so every pair is compared), each used often enough to be proposed
// (so every row is masked, hashed and written). Reported beside the time: how long the pass held
// the shared connection's lock, per hold and in total.
namespace tavrelo::clipboard::recommendations::bench {
namespace {

using Duration = std::chrono::steady_clock::duration;
constexpr int kRows = 2000;

struct WorstCase {
  tavrelo::bench::SeededHistory history{{.entries = kRows, .with_embeddings = true}};
  WorstCase() {
    (void)database::shared_connection().with_connection([](database::Connection& connection) {
      return connection.execute("UPDATE clipboard_history SET use_count = 4");
    });
  }
};

void fixture() {
  static WorstCase built;
}

Result<std::int64_t> stored_proposals() {
  return database::shared_connection().with_connection(
      [](database::Connection& connection) -> Result<std::int64_t> {
        TAVRELO_ASSIGN_OR_RETURN(auto statement,
                                 connection.prepare("SELECT COUNT(*) FROM snippet_recommendations"));
        TAVRELO_TRY(statement.step());
        return statement.column_int64(0);
      });
}

void BM_AnalysisPass(benchmark::State& state) {
  fixture();
  // The pass holds the lock three times: reading the rows, reading the snippets, writing.
  std::array<Duration, 3> held{};
  std::size_t hold = 0;
  const ConnectionAccess timed = [&](const ConnectionWork& work) {
    return database::shared_connection().with_connection([&](database::Connection& connection) {
      const auto start = std::chrono::steady_clock::now();
      Status outcome = work(connection);
      held[hold++ % held.size()] += std::chrono::steady_clock::now() - start;
      return outcome;
    });
  };
  for (auto _ : state) {
    hold = 0;
    if (auto outcome = run_recommendation_analysis(timed); !outcome)
      state.SkipWithError(outcome.error_text().c_str());
  }
  const auto per_pass_ms = [&](Duration total) {
    return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
  };
  state.counters["lock_read_ms"] = per_pass_ms(held[0]);
  state.counters["lock_snippets_ms"] = per_pass_ms(held[1]);
  state.counters["lock_write_ms"] = per_pass_ms(held[2]);
  state.counters["lock_total_ms"] = per_pass_ms(held[0] + held[1] + held[2]);
  state.counters["proposals"] = static_cast<double>(stored_proposals().value_or(0));
}
BENCHMARK(BM_AnalysisPass)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo::clipboard::recommendations::bench
