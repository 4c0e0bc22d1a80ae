#include "services/diagnostics/diagnostic_bundle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/scoped_time_zone.h"
#include "support/temp_dir.h"

namespace tavrelo::diagnostics {
namespace {

using namespace std::chrono_literals;

// 2026-01-01 00:00:00 UTC.
constexpr Clock::WallTime kNewYear2026Utc{std::chrono::seconds{1'767'225'600}};

TEST(DiagnosticBundleText, SortsKeysAtEveryLevelAndIndentsByTwoSpaces) {
  tavrelo::testing::ScopedTimeZone zone("TST-05:30");
  DiagnosticBundle bundle;
  bundle.info.app_version = "1.2.3";
  bundle.info.available_log_files = {"tavrelo.log"};
  bundle.info.ollama_status = "Default (http://localhost:11434)";
  bundle.active_logs = {{"2026-01-01 05:30:00.000", "INFO", "SYSTEM", "started"},
                        {"2026-01-01 05:30:01.000", "WARN", "t", "bad \xC3 byte"}};
  bundle.crash_logs = {};
  bundle.taken_at = kNewYear2026Utc + 120ms;

  // Invalid UTF-8 in a text is written as the replacement character.
  const std::string expected = R"json({
  "active_logs": [
    {
      "level": "INFO",
      "message": "started",
      "target": "SYSTEM",
      "timestamp": "2026-01-01 05:30:00.000"
    },
    {
      "level": "WARN",
      "message": "bad � byte",
      "target": "t",
      "timestamp": "2026-01-01 05:30:01.000"
    }
  ],
  "crash_logs": [],
  "diagnostic_info": {
    "app_version": "1.2.3",
    "arch": "",
    "available_log_files": [
      "tavrelo.log"
    ],
    "clipboard_count": 0,
    "db_healthy": true,
    "db_size_bytes": 0,
    "embeddings_ready": false,
    "log_dir": "",
    "ollama_status": "Default (http://localhost:11434)",
    "os_info": "",
    "snippets_count": 0,
    "total_log_bytes": 0,
    "total_log_files": 0
  },
  "recent_logs_count": 2,
  "timestamp": "2026-01-01T05:30:00.120+05:30"
})json";
  EXPECT_EQ(bundle_text(bundle).value(), expected);
}

void write_lines(const std::filesystem::path& path, const std::string& tag, int count) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < count; ++i) out << "[" << i << "] [INFO] [" << tag << "] line\n";
}

TEST(DiagnosticBundleGather, TakesTheNewestThousandLogLinesAndTwoHundredCrashLines) {
  tavrelo::testing::TempDir dir;
  const auto logs = dir / "Tavrelo" / "logs";
  write_lines(logs / "tavrelo.log", "active", 1005);
  write_lines(dir / "Tavrelo" / "crash.log", "crash", 205);

  const DiagnosticBundle bundle = gather_diagnostic_bundle({logs, false});
  ASSERT_EQ(bundle.active_logs.size(), 1000u);
  EXPECT_EQ(bundle.active_logs.front().timestamp, "5");
  EXPECT_EQ(bundle.active_logs.back().timestamp, "1004");
  ASSERT_EQ(bundle.crash_logs.size(), 200u);
  EXPECT_EQ(bundle.crash_logs.front().target, "crash");
  EXPECT_EQ(bundle.crash_logs.front().timestamp, "5");
  EXPECT_EQ(bundle.info.total_log_files, 2u);

  const auto document = nlohmann::json::parse(bundle_text(bundle).value());
  EXPECT_EQ(document["recent_logs_count"], document["active_logs"].size());
}

TEST(DiagnosticBundleGather, WithoutALoggerTheBundleHasNoLogLines) {
  const DiagnosticBundle bundle = gather_diagnostic_bundle({std::nullopt, false});
  EXPECT_TRUE(bundle.active_logs.empty());
  EXPECT_TRUE(bundle.crash_logs.empty());
}

}  // namespace
}  // namespace tavrelo::diagnostics
