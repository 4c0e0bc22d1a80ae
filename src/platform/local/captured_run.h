#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "utils/result.h"

// Runs a program to its end and keeps what it writes to standard output: for the short read-only
// commands whose output the program reads (never through a shell).
namespace tavrelo::platform::local {

struct CapturedRunOptions {
  std::filesystem::path working_directory;
  // Set in the child's environment over the process's own.
  std::vector<std::pair<std::string, std::string>> environment;
  std::chrono::milliseconds timeout{5000};
  // Output past this many bytes is read and dropped, so the program never blocks on a full pipe.
  std::size_t output_cap = 64 * 1024;
};

struct CapturedRun {
  int exit_code = -1;  // -1 when ended by a signal
  std::string output;  // at most `output_cap` bytes, as written
};

// `program` is an absolute path and `args` excludes argv[0]. Standard input reads nothing and
// standard error is dropped. Errors: the start failure (the system's text) or "timed out after
// {} ms", in which case the program and its process group are killed.
Result<CapturedRun> run_captured(const std::filesystem::path& program, const std::vector<std::string>& args,
                                 const CapturedRunOptions& options);

}  // namespace tavrelo::platform::local
