#include "utils/file_modes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/file_modes.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace tavrelo {
namespace {

using tavrelo::testing::file_text;

namespace fs = std::filesystem;
using testing::mode_of;

class FileModes : public ::testing::Test {
 protected:
  FileModes() { make_created_files_private(); }

  // The user's mask, which the program replaces.
  testing::ScopedUmask user_mask_{022};
  testing::TempDir dir_;
};

TEST_F(FileModes, WhatTheProgramCreatesIsPrivateWhatItWritesForTheUserFollowsTheUsersMask) {
  std::ofstream(dir_ / "written") << "x";
  fs::create_directories(dir_ / "made/nested");
  EXPECT_EQ(mode_of(dir_ / "written"), "0600");
  EXPECT_EQ(mode_of(dir_ / "made"), "0700");
  EXPECT_EQ(mode_of(dir_ / "made/nested"), "0700");

  ASSERT_TRUE(create_folders_for_user(dir_ / "export/images").ok());
  ASSERT_TRUE(write_file_for_user(dir_ / "export/history.txt", "entries").ok());
  EXPECT_EQ(mode_of(dir_ / "export"), "0755");
  EXPECT_EQ(mode_of(dir_ / "export/images"), "0755");
  EXPECT_EQ(mode_of(dir_ / "export/history.txt"), "0644");
  EXPECT_EQ(file_text(dir_ / "export/history.txt"), "entries");
}

TEST_F(FileModes, AFileAlreadyThereIsReplacedButKeepsItsMode) {
  std::ofstream(dir_ / "history.txt") << "an older, longer export";
  fs::permissions(dir_ / "history.txt",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  ASSERT_TRUE(write_file_for_user(dir_ / "history.txt", "new").ok());
  EXPECT_EQ(file_text(dir_ / "history.txt"), "new");
  EXPECT_EQ(mode_of(dir_ / "history.txt"), "0640");
  EXPECT_TRUE(create_folders_for_user(dir_.path()).ok()) << "an existing folder is fine";
}

TEST_F(FileModes, FailuresAreTheSystemsTexts) {
  std::ofstream(dir_ / "plain") << "x";
  struct Case {
    Status outcome;
    std::string error;
  };
  const Case cases[] = {
      {write_file_for_user(dir_ / "missing/history.txt", "x"), "No such file or directory"},
      {create_folders_for_user(dir_ / "plain/images"), "Not a directory"},
      {create_folders_for_user(dir_ / "plain"), "Not a directory"},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(c.outcome.ok()) << c.error;
    EXPECT_EQ(c.outcome.error_text(), c.error);
  }
}

}  // namespace
}  // namespace tavrelo
