#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/database/bench_folder.h"
#include "published_log.h"
#include "popups/diagnostics.h"
#include "popups/diagnostics_tail.h"

namespace {

namespace fs = std::filesystem;
using namespace tavrelo;

// One line as the show path writes it: the application log line, the redaction, the local
// timestamp and the append (open, write, close) to the file.
void BM_DiagnosticLine(benchmark::State& state) {
  magic_menu::bench::publish_file_log();
  database::bench::BenchFolder folder;
  magic_menu::set_diagnostics_folder(folder.path() / "data");
  for (auto _ : state)
    magic_menu::write_magic_menu_diagnostic("overlay", "show_overlay_window magic-menu created=false");
  magic_menu::set_diagnostics_folder(std::nullopt);
}
BENCHMARK(BM_DiagnosticLine);

// The command's default tail of a file at the rotation size.
void BM_DefaultTailOfAFullFile(benchmark::State& state) {
  database::bench::BenchFolder folder;
  fs::create_directories(folder.path() / "data");
  {
    std::ofstream file(folder.path() / "data" / magic_menu::kDiagnosticsFileName, std::ios::binary);
    const std::string line =
        "[2026-01-05T09:30:00.123456700+07:00] [overlay] show_overlay_window magic-menu created=false "
        "focused=true\n";
    for (std::uintmax_t written = 0; written + line.size() <= magic_menu::kDiagnosticsRotationBytes;
         written += line.size())
      file << line;
  }
  magic_menu::set_diagnostics_folder(folder.path() / "data");
  for (auto _ : state) {
    auto tail = magic_menu::read_diagnostics_tail(std::nullopt);
    if (!tail) state.SkipWithError(tail.error_text().c_str());
    benchmark::DoNotOptimize(tail);
  }
  magic_menu::set_diagnostics_folder(std::nullopt);
}
BENCHMARK(BM_DefaultTailOfAFullFile)->Unit(benchmark::kMillisecond);

}  // namespace
