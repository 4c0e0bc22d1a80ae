#include "logging/rotation.h"

#include <gtest/gtest.h>

#include <string>

#include "logging/log_test_support.h"
#include "logging/log_writer.h"
#include "support/temp_dir.h"

namespace tavrelo::log {
namespace {

namespace fs = std::filesystem;
using tests::read_text;
using tests::write_marked_file;

class Rotation : public ::testing::Test {
 protected:
  fs::path log_file() const { return logger_.log_file_path(); }
  fs::path backup(int number) const { return backup_path(logger_.log_dir(), number); }
  std::string starts_of(const fs::path& path, std::size_t length) const { return read_text(path).substr(0, length); }

  tavrelo::testing::TempDir dir_;
  LogManager logger_{dir_.path()};
};

TEST_F(Rotation, BackupNames) {
  EXPECT_EQ(backup(1).filename(), "tavrelo.log.1");
  EXPECT_EQ(backup(5).filename(), "tavrelo.log.5");
}

TEST_F(Rotation, RotatesFromExactlyTheThreshold) {
  struct Case {
    std::uintmax_t size;
    bool rotated;
  };
  for (const Case c : {Case{kRotationThresholdBytes, true}, Case{kRotationThresholdBytes - 1, false}}) {
    SCOPED_TRACE(c.size);
    fs::remove(backup(1));
    write_marked_file(log_file(), "old", c.size);

    rotate_log_files(logger_);
    write_log_line(logger_, "INFO", "t", "after");

    EXPECT_EQ(fs::exists(backup(1)), c.rotated);
    if (c.rotated) {
      EXPECT_EQ(fs::file_size(backup(1)), c.size);
      EXPECT_NE(read_text(log_file()).find("after"), std::string::npos);
      EXPECT_LT(fs::file_size(log_file()), 100u);
    } else {
      EXPECT_EQ(starts_of(log_file(), 3), "old");
      EXPECT_GT(fs::file_size(log_file()), c.size);
    }
  }
}

TEST_F(Rotation, FullRotationDiscardsTheOldestAndShiftsTheRest) {
  for (int n = 1; n <= kBackupCount; ++n) tests::write_text(backup(n), "backup" + std::to_string(n));
  write_marked_file(log_file(), "current", kRotationThresholdBytes);

  rotate_log_files(logger_);

  EXPECT_EQ(starts_of(backup(1), 7), "current");
  for (int n = 2; n <= kBackupCount; ++n) EXPECT_EQ(read_text(backup(n)), "backup" + std::to_string(n - 1));
  EXPECT_FALSE(fs::exists(backup(kBackupCount + 1)));
  EXPECT_EQ(fs::file_size(log_file()), 0u);
}

TEST_F(Rotation, MissingBackupsLeaveGaps) {
  tests::write_text(backup(2), "backup2");
  write_marked_file(log_file(), "current", kRotationThresholdBytes + 10);

  rotate_log_files(logger_);

  EXPECT_EQ(starts_of(backup(1), 7), "current");
  EXPECT_FALSE(fs::exists(backup(2)));
  EXPECT_EQ(read_text(backup(3)), "backup2");
}

TEST_F(Rotation, RunningProcessKeepsAppendingPastTheThreshold) {
  rotate_log_files(logger_);
  fs::resize_file(log_file(), kRotationThresholdBytes + 1);

  write_log_line(logger_, "INFO", "t", "appended");

  EXPECT_FALSE(fs::exists(backup(1)));
  EXPECT_GT(fs::file_size(log_file()), kRotationThresholdBytes + 1);
}

TEST_F(Rotation, ReopeningRotatesTheOpenFileAndWritesGoToTheNewOne) {
  rotate_log_files(logger_);
  write_log_line(logger_, "INFO", "t", "before");
  fs::resize_file(log_file(), kRotationThresholdBytes);

  rotate_log_files(logger_);
  write_log_line(logger_, "INFO", "t", "after");

  const std::string rotated = read_text(backup(1));
  EXPECT_NE(rotated.find("before"), std::string::npos);
  EXPECT_EQ(rotated.find("after"), std::string::npos);
  const std::string current = read_text(log_file());
  EXPECT_NE(current.find("after"), std::string::npos);
  EXPECT_EQ(current.find("before"), std::string::npos);
}

TEST_F(Rotation, UnreadableSizeOpensWithoutRotation) {
  // A folder in place of the log file: its size cannot be read and it cannot be opened.
  fs::create_directory(log_file());
  rotate_log_files(logger_);
  EXPECT_FALSE(fs::exists(backup(1)));
  EXPECT_TRUE(fs::is_directory(log_file()));
}

}  // namespace
}  // namespace tavrelo::log
