#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/support/clipboard_history_seed.h"
#include "logging/log_reader.h"
#include "services/diagnostics/database_health.h"
#include "services/diagnostics/diagnostic_bundle.h"

// Reading the log back for the log viewer, exporting the diagnostic bundle, and how long the
// diagnostics snapshot holds the shared database lock on a long-used database.
namespace {

namespace fs = std::filesystem;

// A data folder "Tavrelo" of its own under the temp folder, removed afterwards.
class BenchFolder {
 public:
  BenchFolder()
      : root_(fs::temp_directory_path() / ("tavrelo-bench-diag-" + std::to_string(std::random_device{}()))) {
    fs::create_directories(logs());
  }
  ~BenchFolder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  fs::path data() const { return root_ / "Tavrelo"; }
  fs::path logs() const { return data() / "logs"; }

 private:
  fs::path root_;
};

// Lines as a day of use writes them: mostly INFO and DEBUG from a few modules, some warnings and
// errors, now and then a message running over two lines.
void write_log(const fs::path& path, std::size_t lines) {
  static const char* const kLevels[] = {"INFO", "INFO", "INFO", "DEBUG", "DEBUG", "WARN", "ERROR", "TRACE"};
  static const char* const kTargets[] = {"tavrelo_lib::clipboard::monitor",
                                         "tavrelo_lib::keyboard::hook",
                                         "tavrelo_lib::setup",
                                         "tavrelo::perf",
                                         "hyper::client::pool",
                                         "SYSTEM"};
  std::mt19937 random(11);
  std::ofstream out(path, std::ios::binary);
  for (std::size_t i = 0; i < lines; ++i) {
    out << "[2026-03-01 14:05:" << (10 + i % 50) << "." << (100 + i % 900) << "] [" << kLevels[random() % 8]
        << "] [" << kTargets[random() % 6] << "] event " << i << " handled after " << random() % 500
        << " ms with the usual amount of detail for one line of this log";
    if (i % 200 == 0) out << "\n  caused by: a second line of detail";
    out << "\n";
  }
}

struct LogQueryCase {
  const char* level;
  const char* search;
};

void BM_GetSystemLogs(benchmark::State& state, LogQueryCase filters) {
  BenchFolder folder;
  write_log(folder.logs() / "tavrelo.log", 40'000);
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(folder.logs() / "tavrelo.log"));
  tavrelo::log::LogQuery query;
  if (filters.level) query.filter_level = filters.level;
  if (filters.search) query.search = filters.search;
  std::size_t entries = 0;
  for (auto _ : state) {
    auto read = tavrelo::log::read_system_logs(folder.logs(), query);
    entries = read.size();
    benchmark::DoNotOptimize(read);
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK_CAPTURE(BM_GetSystemLogs, no_filter, LogQueryCase{nullptr, nullptr})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GetSystemLogs, level_warn, LogQueryCase{"warn", nullptr})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GetSystemLogs, search, LogQueryCase{nullptr, "CLIPBOARD"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GetSystemLogs, level_and_search, LogQueryCase{"error", "handled after 4"})
    ->Unit(benchmark::kMillisecond);

// The bundle's own work: reading 1,000 + 200 entries, the log census and the text; the database
// is not open here (its part is measured below).
void BM_ExportDiagnosticBundle(benchmark::State& state) {
  BenchFolder folder;
  write_log(folder.logs() / "tavrelo.log", 5'000);
  write_log(folder.data() / "crash.log", 400);
  const tavrelo::diagnostics::DiagnosticSources sources{folder.logs(), true};
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto text = tavrelo::diagnostics::bundle_text(tavrelo::diagnostics::gather_diagnostic_bundle(sources));
    bytes = text->size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bundle_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportDiagnosticBundle)->Unit(benchmark::kMillisecond);

// 10,000 snippets and 100,000 clipboard rows on the shared connection.
struct LongUsedDatabase {
  LongUsedDatabase() {
    tavrelo::snippets::bench::seed_snippet_library(10'000, [](int, tavrelo::snippets::Snippet&) {});
  }
  tavrelo::bench::SeededHistory history{{.entries = 100'000, .with_embeddings = false}};
};

LongUsedDatabase& long_used_database() {
  static LongUsedDatabase database;
  return database;
}

// Exactly the span the snapshot holds the shared lock: the integrity check and both counts.
void BM_DiagnosticInfoLockHold(benchmark::State& state) {
  long_used_database();
  for (auto _ : state) benchmark::DoNotOptimize(tavrelo::diagnostics::check_shared_database());
}
BENCHMARK(BM_DiagnosticInfoLockHold)->Unit(benchmark::kMillisecond);

void BM_DiagnosticInfoWhole(benchmark::State& state) {
  const auto& database = long_used_database();
  const tavrelo::diagnostics::DiagnosticSources sources{database.history.folder() / "logs", true};
  for (auto _ : state) benchmark::DoNotOptimize(tavrelo::diagnostics::collect_diagnostic_info(sources));
}
BENCHMARK(BM_DiagnosticInfoWhole)->Unit(benchmark::kMillisecond);

}  // namespace
