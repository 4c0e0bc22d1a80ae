#include "utils/private_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/file_text.h"
#include "support/temp_dir.h"

namespace tavrelo {
namespace {

namespace fs = std::filesystem;

mode_t permission_bits_of(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

std::vector<std::uint8_t> text_bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

class PrivateFolderTest : public ::testing::Test {
 protected:
  testing::TempDir temp_;
  fs::path folder_ = temp_ / "private";
  fs::path elsewhere_ = temp_ / "elsewhere";
};

TEST_F(PrivateFolderTest, IsMadeOrMendedToBeTheUsersAloneAndHoldsPrivateFiles) {
  auto missing = open_private_folder(folder_, false, "test folder");
  ASSERT_TRUE(missing.ok()) << missing.error_text();
  EXPECT_FALSE(missing->valid()) << "not made without create";
  EXPECT_FALSE(fs::exists(folder_));

  // A folder that stood open to others is closed again.
  fs::create_directory(folder_);
  fs::permissions(folder_, fs::perms::all);
  auto folder = open_private_folder(folder_, true, "test folder");
  ASSERT_TRUE(folder.ok()) << folder.error_text();
  EXPECT_EQ(permission_bits_of(folder_), 0700u);

  ASSERT_TRUE(write_new_private_file(folder->get(), "staged.bin", text_bytes("kept")).ok());
  EXPECT_EQ(permission_bits_of(folder_ / "staged.bin"), 0600u);
  EXPECT_EQ(read_private_file(folder->get(), "staged.bin").value(), text_bytes("kept"));
  EXPECT_FALSE(write_new_private_file(folder->get(), "staged.bin", text_bytes("again")).ok())
      << "an existing file is never written over";
  EXPECT_EQ(testing::file_text(folder_ / "staged.bin"), "kept");
}

TEST_F(PrivateFolderTest, LinksPlantedByOthersAreNeverFollowed) {
  fs::create_directory(elsewhere_);
  testing::write_file_text(elsewhere_ / "target", "theirs");

  // The folder itself a link to another folder.
  fs::create_directory_symlink(elsewhere_, folder_);
  auto linked = open_private_folder(folder_, true, "test folder");
  ASSERT_FALSE(linked.ok());
  EXPECT_EQ(linked.error_text().rfind("Failed to open the test folder: ", 0), 0u) << linked.error_text();
  fs::remove(folder_);

  // Files in it linked to a file elsewhere: neither written through nor read.
  auto folder = open_private_folder(folder_, true, "test folder");
  ASSERT_TRUE(folder.ok()) << folder.error_text();
  fs::create_symlink(elsewhere_ / "target", folder_ / "planted");
  EXPECT_FALSE(write_new_private_file(folder->get(), "planted", text_bytes("mine")).ok());
  EXPECT_FALSE(read_private_file(folder->get(), "planted").ok());
  EXPECT_EQ(testing::file_text(elsewhere_ / "target"), "theirs");

  fs::create_directory(folder_ / "sub");
  EXPECT_EQ(read_private_file(folder->get(), "sub").error_text(), "Not a regular file");
}

}  // namespace
}  // namespace tavrelo
