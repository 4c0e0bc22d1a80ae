#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/snippet_library.h"
#include "database/user_data.h"
#include "migration/csv_transfer.h"

namespace tavrelo::migration::bench {
namespace {

using snippets::bench::BenchDataFolder;

constexpr int kCsvLines = 10'000;

std::string csv_of_lines(int count) {
  std::string csv(kCsvHeader);
  csv += '\n';
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    csv += "\"csv" + n + "\",\"Name " + n + "\",\"Expansion text number " + n +
           ", with a comma and \"\"quotes\"\"\",\"\",\"\",\"Strict\",\"CaseSensitive\",true,false\n";
  }
  return csv;
}

// Ten thousand lines into an empty library, the inserts sharing one transaction.
void BM_ImportCsvIntoEmptyLibrary(benchmark::State& state) {
  BenchDataFolder folder("tavrelo_bench_import_csv");
  const std::string csv = csv_of_lines(kCsvLines);
  for (auto _ : state) {
    state.PauseTiming();
    if (!database::delete_user_data().ok()) state.SkipWithError("emptying the library failed");
    state.ResumeTiming();
    const auto result = import_csv(csv, ImportMode::Replace);
    if (!result.ok() || result->snippets_imported != kCsvLines) state.SkipWithError("import incomplete");
  }
}
BENCHMARK(BM_ImportCsvIntoEmptyLibrary)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tavrelo::migration::bench
