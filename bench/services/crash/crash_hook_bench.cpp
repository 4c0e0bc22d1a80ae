// The panic hook's slowest write: a crash.log of 60,000 bytes and an entry of 10,000 bytes, so the
// newest 55,536 old bytes are read back and written again in front of the entry.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "services/crash/crash_log_writer.h"

namespace {

namespace fs = std::filesystem;

void BM_CrashHookTrimPath(benchmark::State& state) {
  char pattern[] = "/tmp/tavrelo-bench-crash-XXXXXX";
  const fs::path folder = mkdtemp(pattern);
  const fs::path log = folder / "crash.log";
  const std::string old_log(60'000, 'o');
  const std::string entry(10'000, 'e');
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(log, std::ios::binary | std::ios::trunc) << old_log;
    state.ResumeTiming();
    tavrelo::crash::append_crash_entry(log, entry);
  }
  if (fs::file_size(log) != tavrelo::crash::kCrashLogLimit)
    state.SkipWithError("the log is not at its limit");
  fs::remove_all(folder);
}
BENCHMARK(BM_CrashHookTrimPath)->Unit(benchmark::kMicrosecond);

}  // namespace
