#include "logging/log_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "logging/file_log_layer.h"
#include "logging/log_test_support.h"
#include "logging/startup.h"
#include "support/temp_dir.h"

namespace tavrelo::log {
namespace {

using tests::read_lines;
using tests::write_text;

// A logger published in a cell of the test's own, on a folder "Tavrelo/logs".
class LogControl : public ::testing::Test {
 protected:
  LogControl() { logger_ = open_file_logging(logs_, cell_); }

  // Each line's "[LEVEL] [target] message" part (the timestamp cut off).
  std::vector<std::string> file_lines() {
    flush_log(cell_);
    std::vector<std::string> lines;
    for (const auto& line : read_lines(logger_->log_file_path())) lines.push_back(line.substr(26));
    return lines;
  }

  // One line at each ranked level and one at a level text outside them.
  void log_every_level() {
    for (const char* level : {"error", "WARN", "Info", "debug", "TRACE", "notice"})
      log_line(cell_, level, "t", level);
  }

  tavrelo::testing::TempDir dir_;
  std::filesystem::path data_ = dir_ / "Tavrelo";
  std::filesystem::path logs_ = data_ / "logs";
  tests::TimeZoneScope zone_{"UTC0"};
  tests::ManualClockScope clock_{tests::kNewYear2026Utc};
  LoggerCell cell_;
  std::shared_ptr<LogManager> logger_;
};

TEST_F(LogControl, LinesAboveTheLevelAreDropped) {
  struct Case {
    const char* level;
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {nullptr, {"[ERROR] [t] error", "[WARN] [t] WARN", "[INFO] [t] Info", "[NOTICE] [t] notice"}},
      {"error", {"[ERROR] [t] error", "[NOTICE] [t] notice"}},
      {"Warn", {"[ERROR] [t] error", "[WARN] [t] WARN", "[NOTICE] [t] notice"}},
      {"DEBUG",
       {"[ERROR] [t] error", "[WARN] [t] WARN", "[INFO] [t] Info", "[DEBUG] [t] debug",
        "[NOTICE] [t] notice"}},
      {"all",
       {"[ERROR] [t] error", "[WARN] [t] WARN", "[INFO] [t] Info", "[DEBUG] [t] debug", "[TRACE] [t] TRACE",
        "[NOTICE] [t] notice"}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(logger_->log_file_path());
    logger_->close_file();
    std::vector<std::string> expected;
    if (c.level) {
      ASSERT_TRUE(set_log_level(c.level, cell_).ok()) << c.level;
      expected.push_back("[INFO] [SYSTEM] Log level dynamically set to " +
                         log::parse_log_level(c.level).value());
    }
    log_every_level();
    expected.insert(expected.end(), c.kept.begin(), c.kept.end());
    EXPECT_EQ(file_lines(), expected) << (c.level ? c.level : "default");
  }
}

TEST_F(LogControl, StructuredEventsFollowTheLevelToo) {
  ASSERT_TRUE(set_log_level("warn", cell_).ok());
  const FileLogLayer layer(cell_);
  layer.on_event({EventLevel::kInfo, "lib", {EventField{"message", FieldKind::kText, "dropped"}}});
  layer.on_event({EventLevel::kWarn, "lib", {EventField{"message", FieldKind::kText, "kept"}}});
  EXPECT_EQ(file_lines(), (std::vector<std::string>{"[INFO] [SYSTEM] Log level dynamically set to WARN",
                                                    "[WARN] [lib] kept"}));
}

TEST_F(LogControl, AnUnknownLevelIsRejectedByItsOwnWordAndChangesNothing) {
  for (const char* word : {"Verbose", "", " info", "WARNING"}) {
    EXPECT_EQ(
        set_log_level(word, cell_).error_text(),
        std::string("Invalid log level: ") + word + ". Must be one of: ERROR, WARN, INFO, DEBUG, TRACE, ALL");
  }
  EXPECT_EQ(logger_->level(), "INFO");
  EXPECT_EQ(file_lines(), std::vector<std::string>{});
}

TEST_F(LogControl, TheLevelIsNotKeptForTheNextLogger) {
  ASSERT_TRUE(set_log_level("trace", cell_).ok());
  EXPECT_EQ(logger_->level(), "TRACE");
  LogManager next(logs_);
  EXPECT_EQ(next.level(), "INFO");
  EXPECT_FALSE(next.admits("DEBUG"));
}

TEST_F(LogControl, BeforePublicationAValidLevelDoesNothingAndClearingIsRefused) {
  LoggerCell empty;
  EXPECT_TRUE(set_log_level("debug", empty).ok());
  EXPECT_FALSE(set_log_level("loud", empty).ok());
  EXPECT_EQ(clear_system_logs(empty).error_text(), "Log manager not initialized");
}

TEST_F(LogControl, ClearingDeletesTheLogsFolderFilesOnlyAndRecordsItInTheNewFile) {
  log_line(cell_, "INFO", "t", "before");
  flush_log(cell_);
  write_text(logs_ / "tavrelo.log.1", "old");
  write_text(logs_ / "notes.txt", "other");
  std::filesystem::create_directories(logs_ / "sub");
  write_text(logs_ / "sub" / "kept.log", "nested");
  write_text(data_ / "crash.log", "crash");
  write_text(data_ / "db_error.log", "db");
  std::filesystem::create_symlink(data_ / "crash.log", logs_ / "crash-link");

  EXPECT_EQ(clear_system_logs(cell_).value(), 3u);
  EXPECT_EQ(file_lines(),
            std::vector<std::string>{"[INFO] [SYSTEM] System logs were cleared by user demand"});
  for (const auto& kept : {logs_ / "sub" / "kept.log", data_ / "crash.log", data_ / "db_error.log"})
    EXPECT_TRUE(std::filesystem::exists(kept)) << kept;
  EXPECT_TRUE(std::filesystem::is_symlink(logs_ / "crash-link"));
  EXPECT_FALSE(std::filesystem::exists(logs_ / "tavrelo.log.1"));

  // The second call finds only the file the first one's closing line went to.
  EXPECT_EQ(clear_system_logs(cell_).value(), 1u);
  EXPECT_EQ(file_lines(),
            std::vector<std::string>{"[INFO] [SYSTEM] System logs were cleared by user demand"});
}

TEST_F(LogControl, TheRecordsOfLevelAndClearingAreWrittenWhateverTheLevel) {
  ASSERT_TRUE(set_log_level("error", cell_).ok());
  ASSERT_TRUE(clear_system_logs(cell_).ok());
  log_line(cell_, "INFO", "t", "dropped");
  EXPECT_EQ(file_lines(),
            std::vector<std::string>{"[INFO] [SYSTEM] System logs were cleared by user demand"});
}

}  // namespace
}  // namespace tavrelo::log
