#pragma once

#include <cstdlib>
#include <filesystem>

namespace tavrelo::bench {

// The program a benchmark of the running program starts: the one of this build, or the one
// TAVRELO_BENCH_PROGRAM names, so that the same benchmark measures two builds alike.
inline std::filesystem::path program_under_test() {
  const char* named = std::getenv("TAVRELO_BENCH_PROGRAM");
  return named && *named ? std::filesystem::path(named) : std::filesystem::path(TAVRELO_BINARY);
}

}  // namespace tavrelo::bench
