#include "services/crash/crash_report.h"

#include <gtest/gtest.h>

#include <fstream>

#include "services/crash/crash_entry.h"
#include "services/diagnostics/system_identity.h"
#include "support/temp_dir.h"
#include "utils/version.h"

namespace tavrelo::crash {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

const Clock::WallTime kNow{seconds{1'767'605'400} + milliseconds{120}};

class CrashReportTest : public ::testing::Test {
 protected:
  void write_log(const std::string& bytes) {
    std::ofstream(folder_ / "crash.log", std::ios::binary) << bytes;
  }
  void write_entry(const PanicRecord& panic) {
    write_log(format_crash_entry("2026-01-05 16:30:00.042", panic));
  }
  Result<CrashReportPayload> build() { return build_crash_report(folder_.path(), "device-1", kNow); }

  testing::TempDir folder_;
};

TEST_F(CrashReportTest, PayloadCarriesTheNewestEntryAndTheRunningSystem) {
  write_log(format_crash_entry("t0", {"first crash", std::nullopt, "old"}));
  std::ofstream(folder_ / "crash.log", std::ios::binary | std::ios::app) << format_crash_entry(
      "t1", {"second crash", PanicLocation{"/home/someone/src/sync/peer.cpp", 88, 13}, "f0\nf1"});
  auto report = build();
  ASSERT_TRUE(report.ok()) << report.error_text();
  const Json json = report->to_json();
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"device_id", "app_version", "os_info", "arch", "timestamp",
                                            "message", "location", "backtrace"}));
  EXPECT_EQ(json["device_id"], "device-1");
  EXPECT_EQ(json["app_version"], std::string(kVersion));
  EXPECT_EQ(json["os_info"], std::string(diagnostics::running_os()));
  EXPECT_NE(json["os_info"], "windows");
  EXPECT_EQ(json["arch"], std::string(diagnostics::running_arch()));
  EXPECT_EQ(json["timestamp"], "2026-01-05T09:30:00.120+00:00") << "the build time, in UTC, numeric offset";
  EXPECT_EQ(json["message"], "second crash");
  EXPECT_EQ(json["location"], "peer.cpp:88:13") << "no folder names leave the machine";
  EXPECT_EQ(json["backtrace"], "f0\nf1");
}

TEST_F(CrashReportTest, MissingEmptyOrBlankLogIsAnError) {
  EXPECT_EQ(build().error_text(), "no crash log");
  write_log("");
  EXPECT_EQ(build().error_text(), "crash log empty");
  write_log(" \n\t\n");
  EXPECT_EQ(build().error_text(), "crash log empty");
}

TEST_F(CrashReportTest, LongFieldsAreCutAtACharacterBoundary) {
  struct Case {
    const char* name;
    std::string message;
    std::string expected;
  };
  const std::string two_byte_run = [] {
    std::string text = "a";  // the 8,192-byte cut falls in the middle of an "é"
    for (int at = 0; at < 4'600; ++at) text += "é";
    return text;
  }();
  const Case cases[] = {
      {"9,000 ASCII characters", std::string(9'000, 'm'), std::string(8'192, 'm') + "[TRUNCATED]"},
      {"exactly 8,192 bytes", std::string(8'192, 'm'), std::string(8'192, 'm')},
      {"multibyte at the cut", two_byte_run, two_byte_run.substr(0, 8'191) + "[TRUNCATED]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_entry({c.message, std::nullopt, "f"});
    auto report = build();
    ASSERT_TRUE(report.ok()) << report.error_text();
    EXPECT_EQ(report->message, c.expected);
  }

  write_entry(
      {"m", PanicLocation{"C:\\build\\" + std::string(300, 'l') + ".cpp", 1, 1}, std::string(20'000, 'b')});
  auto report = build();
  ASSERT_TRUE(report.ok()) << report.error_text();
  EXPECT_EQ(report->backtrace, std::string(16'384, 'b') + "\n[TRUNCATED]");
  EXPECT_EQ(report->location, std::string(256, 'l')) << "after the last backslash, then 256 characters";
}

TEST_F(CrashReportTest, ALogCutInsideACharacterStillMakesAReport) {
  // The writer keeps the newest bytes exactly, so the log may begin with half a character.
  write_log("\xA9 tail of an older entry\n" + std::string(40, '=') + "\n" +
            format_crash_entry("t", {"caf\xC3", std::nullopt, "f"}));
  auto report = build();
  ASSERT_TRUE(report.ok()) << report.error_text();
  EXPECT_EQ(report->message, "caf\xEF\xBF\xBD") << "the broken byte reads as U+FFFD";
}

TEST_F(CrashReportTest, SecretsAreRedactedFromEveryField) {
  const std::string token = "sk-" + std::string(24, 'A');
  write_entry({"request failed with Bearer abc.def and " + token,
               PanicLocation{"src/" + token + ".cpp", 1, 2}, "at call(" + token + ")"});
  auto report = build();
  ASSERT_TRUE(report.ok()) << report.error_text();
  EXPECT_EQ(report->message, "request failed with Bearer [REDACTED_TOKEN] and [REDACTED_API_KEY]");
  EXPECT_EQ(report->location, "[REDACTED_API_KEY].cpp:1:2");
  EXPECT_EQ(report->backtrace, "at call([REDACTED_API_KEY])");
}

}  // namespace
}  // namespace tavrelo::crash
