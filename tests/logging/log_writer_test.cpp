#include "logging/log_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include "logging/log_test_support.h"
#include "logging/rotation.h"
#include "support/temp_dir.h"
#include "utils/log.h"

namespace tavrelo::log {
namespace {

using namespace std::chrono_literals;
using tests::kNewYear2026Utc;
using tests::read_text;

class LogWriter : public ::testing::Test {
 protected:
  std::string write_and_read(std::string_view level, std::string_view target, std::string_view message) {
    write_log_line(logger_, level, target, message);
    return read_text(logger_.log_file_path());
  }

  tavrelo::testing::TempDir dir_;
  tests::TimeZoneScope zone_{"UTC0"};
  tests::ManualClockScope clock_{kNewYear2026Utc + 42ms};
  LogManager logger_{dir_ / "logs"};
};

struct TimestampCase {
  const char* zone;
  Clock::Duration after_new_year_utc;
  const char* expected;
};

TEST(LogTimestamp, IsLocalTimeWithTruncatedMilliseconds) {
  const TimestampCase cases[] = {
      {"UTC0", 42ms, "2026-01-01 00:00:00.042"},
      {"TST-05:30", 42ms, "2026-01-01 05:30:00.042"},
      {"TST+03", 42ms, "2025-12-31 21:00:00.042"},
      {"UTC0", 999'999us, "2026-01-01 00:00:00.999"},
      {"UTC0", 1h + 2min + 3s + 4ms, "2026-01-01 01:02:03.004"},
  };
  for (const auto& c : cases) {
    tests::TimeZoneScope zone(c.zone);
    EXPECT_EQ(format_log_timestamp(kNewYear2026Utc + c.after_new_year_utc), c.expected) << c.zone;
  }
}

TEST_F(LogWriter, WritesTheExactLineAtTheProcessClockTime) {
  tests::TimeZoneScope zone("TST-05:30");
  EXPECT_EQ(write_and_read("INFO", kPerfTarget, "[PERF] expansion took 3 ms"),
            "[2026-01-01 05:30:00.042] [INFO] [tavrelo::perf] [PERF] expansion took 3 ms\n");

  clock_.clock().advance(1500ms);
  EXPECT_EQ(write_and_read("ERROR", "tavrelo_lib::single_instance", "second"),
            "[2026-01-01 05:30:00.042] [INFO] [tavrelo::perf] [PERF] expansion took 3 ms\n"
            "[2026-01-01 05:30:01.542] [ERROR] [tavrelo_lib::single_instance] second\n");
}

TEST_F(LogWriter, UpperCasesTheLevelButNotTheTarget) {
  const std::pair<const char*, const char*> levels[] = {
      {"warn", "WARN"}, {"Error", "ERROR"}, {"info", "INFO"}, {"TRACE", "TRACE"}, {"custom", "CUSTOM"}};
  std::string expected;
  for (const auto& [given, written] : levels) {
    write_log_line(logger_, given, "Mixed::Target", "m");
    expected += std::string("[2026-01-01 00:00:00.042] [") + written + "] [Mixed::Target] m\n";
  }
  EXPECT_EQ(read_text(logger_.log_file_path()), expected);
}

TEST_F(LogWriter, RedactsTheMessageAndKeepsItsLineBreaks) {
  EXPECT_EQ(write_and_read("info", "net", "request\nAuthorization: bearer abc.def=="),
            "[2026-01-01 00:00:00.042] [INFO] [net] request\nAuthorization: Bearer [REDACTED_TOKEN]\n");
}

TEST_F(LogWriter, StoredLevelDoesNotFilterLines) {
  EXPECT_EQ(logger_.level(), "INFO");
  logger_.set_level("ERROR");
  EXPECT_EQ(logger_.level(), "ERROR");
  EXPECT_EQ(write_and_read("TRACE", "t", "still written"), "[2026-01-01 00:00:00.042] [TRACE] [t] still written\n");
}

TEST_F(LogWriter, OpensTheFileWhenNoneIsOpen) {
  // Nothing has opened the file yet; the first write does, creating the folder.
  ASSERT_FALSE(std::filesystem::exists(logger_.log_dir()));
  EXPECT_EQ(write_and_read("INFO", "t", "first"), "[2026-01-01 00:00:00.042] [INFO] [t] first\n");
}

TEST_F(LogWriter, ReopensAfterTheFileWasClosed) {
  write_log_line(logger_, "INFO", "t", "one");
  logger_.close_file();
  std::filesystem::remove(logger_.log_file_path());
  EXPECT_EQ(write_and_read("INFO", "t", "two"), "[2026-01-01 00:00:00.042] [INFO] [t] two\n");
}

TEST(LogWriterFailures, UnopenableFileDropsLinesSilently) {
  tavrelo::testing::TempDir dir;
  tests::write_text(dir / "not-a-folder", "x");
  LogManager logger(dir / "not-a-folder" / "logs");

  ::testing::internal::CaptureStderr();
  write_log_line(logger, "INFO", "t", "dropped");
  write_log_line(logger, "ERROR", "t", "dropped too");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(std::filesystem::exists(logger.log_file_path()));
}

TEST(LogWriterFailures, WriteErrorIsReportedOnStandardError) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "needs /dev/full";
  tavrelo::testing::TempDir dir;
  LogManager logger(dir.path());
  std::filesystem::create_symlink("/dev/full", logger.log_file_path());

  ::testing::internal::CaptureStderr();
  write_log_line(logger, "INFO", "t", "lost");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            std::string(kWriteFailurePrefix) + std::error_code(ENOSPC, std::generic_category()).message() + "\n");
}

TEST(LogWriterConcurrency, LinesFromManyThreadsNeverInterleave) {
  tavrelo::testing::TempDir dir;
  LogManager logger(dir.path());
  rotate_log_files(logger);
  constexpr int kThreads = 8;
  constexpr int kLinesPerThread = 200;
  auto message = [](int thread, int index) {
    return "thread " + std::to_string(thread) + " line " + std::to_string(index) + " " +
           std::string(2000, static_cast<char>('a' + thread));
  };

  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&, t] {
      for (int i = 0; i < kLinesPerThread; ++i) write_log_line(logger, "INFO", "load", message(t, i));
    });
  }
  for (auto& writer : writers) writer.join();

  std::multiset<std::string> expected;
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kLinesPerThread; ++i) expected.insert("[INFO] [load] " + message(t, i));
  }
  std::multiset<std::string> written;
  for (const auto& line : tests::read_lines(logger.log_file_path())) {
    // "[YYYY-MM-DD HH:MM:SS.mmm] " is 26 characters.
    ASSERT_GT(line.size(), 26u);
    written.insert(line.substr(26));
  }
  EXPECT_TRUE(written == expected);
}

}  // namespace
}  // namespace tavrelo::log
