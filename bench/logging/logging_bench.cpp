#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "logging/log_writer.h"
#include "logging/redaction.h"
#include "logging/rotation.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPlainMessage = "[TRIGGER] expanded snippet of 42 chars in notepad.exe after 3 keystrokes";
constexpr const char* kSecretMessage =
    "[HTTP] request failed: Authorization: Bearer abc.def-ghi_jkl== body {\"api_key\": \"xyz\"}";

// A folder of its own under the temp folder, removed afterwards.
class BenchDir {
 public:
  BenchDir() : path_(fs::temp_directory_path() / ("tavrelo-bench-" + std::to_string(std::random_device{}()))) {
    fs::create_directories(path_);
  }
  ~BenchDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void BM_RedactedLogLine(benchmark::State& state, const char* message) {
  BenchDir dir;
  tavrelo::log::LogManager logger(dir.path());
  tavrelo::log::rotate_log_files(logger);
  for (auto _ : state) tavrelo::log::write_log_line(logger, "info", "tavrelo::bench", message);
}
BENCHMARK_CAPTURE(BM_RedactedLogLine, plain, kPlainMessage);
BENCHMARK_CAPTURE(BM_RedactedLogLine, with_secrets, kSecretMessage);

void BM_RedactionOnly(benchmark::State& state, const char* message) {
  const auto redactions = tavrelo::log::build_redaction_list();
  for (auto _ : state) benchmark::DoNotOptimize(tavrelo::log::redact_log_message(redactions, message));
}
BENCHMARK_CAPTURE(BM_RedactionOnly, plain, kPlainMessage);
BENCHMARK_CAPTURE(BM_RedactionOnly, with_secrets, kSecretMessage);

}  // namespace
