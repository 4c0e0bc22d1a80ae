#include "logging/logger_cell.h"

#include <gtest/gtest.h>

#include <string>

#include "logging/log_test_support.h"
#include "logging/rotation.h"
#include "logging/startup.h"
#include "support/temp_dir.h"
#include "utils/log.h"
#include "utils/version.h"

namespace tavrelo::log {
namespace {

using namespace std::chrono_literals;
using tests::read_lines;
using tests::read_text;

class LoggerCellTest : public ::testing::Test {
 protected:
  std::shared_ptr<LogManager> make_logger(const std::string& folder) {
    return std::make_shared<LogManager>(dir_ / folder);
  }

  tavrelo::testing::TempDir dir_;
  tests::TimeZoneScope zone_{"UTC0"};
  tests::ManualClockScope clock_{tests::kNewYear2026Utc + 7ms};
  LoggerCell cell_;
};

TEST_F(LoggerCellTest, BeforePublicationLinesGoToStandardErrorUnchanged) {
  ::testing::internal::CaptureStderr();
  log_line(cell_, "warn", "tavrelo::x", "bearer abc\nsecond line");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[warn] [tavrelo::x] bearer abc\nsecond line\n");
}

TEST_F(LoggerCellTest, ProcessWideCallFallsBackToStandardErrorBeforePublication) {
  // No test in this program publishes the process-wide cell.
  ASSERT_EQ(LOGGER->get(), nullptr);
  ::testing::internal::CaptureStderr();
  warn("tavrelo::clipboard", "[CLIPBOARD] busy");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[WARN] [tavrelo::clipboard] [CLIPBOARD] busy\n");
}

TEST_F(LoggerCellTest, PublishedLoggerGetsTheLines) {
  auto logger = make_logger("logs");
  ASSERT_TRUE(cell_.publish(logger));
  EXPECT_EQ(cell_.get(), logger.get());

  ::testing::internal::CaptureStderr();
  log_line(cell_, "info", "t", "to the file");
  flush_log(cell_);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(read_text(logger->log_file_path()), "[2026-01-01 00:00:00.007] [INFO] [t] to the file\n");
}

TEST_F(LoggerCellTest, SecondPublicationIsIgnored) {
  auto first = make_logger("first");
  auto second = make_logger("second");
  ASSERT_TRUE(cell_.publish(first));
  EXPECT_FALSE(cell_.publish(second));
  EXPECT_FALSE(cell_.publish(nullptr));

  log_line(cell_, "INFO", "t", "m");
  flush_log(cell_);
  EXPECT_EQ(cell_.get(), first.get());
  EXPECT_TRUE(std::filesystem::exists(first->log_file_path()));
  EXPECT_FALSE(std::filesystem::exists(second->log_file_path()));
}

TEST_F(LoggerCellTest, StartupOpensPublishesAndWritesTheBanner) {
  const auto logs = dir_ / "data" / "logs";
  std::filesystem::create_directories(logs);
  tests::write_marked_file(logs / "tavrelo.log", "previous run", kRotationThresholdBytes);

  auto logger = start_file_logging(logs, cell_);
  flush_log(cell_);

  ASSERT_NE(logger, nullptr);
  EXPECT_EQ(cell_.get(), logger.get());
  EXPECT_EQ(read_text(backup_path(logs, 1)).substr(0, 12), "previous run");
  const std::string rule(50, '=');
  const std::string prefix = "[2026-01-01 00:00:00.007] [INFO] [SYSTEM] ";
  EXPECT_EQ(read_lines(logs / "tavrelo.log"),
            (std::vector<std::string>{
                prefix + rule,
                prefix + "Tavrelo Windows App v" + std::string(kVersion) + " Logging Engine Initialized",
                prefix + rule}));
}

}  // namespace
}  // namespace tavrelo::log
