#include <gtest/gtest.h>

#include <filesystem>

#include "platform/local/file_key_protection.h"
#include "platform/local/key_files.h"
#include "platform/local/key_set_protection.h"
#include "platform/local/private_file.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

// The data folder's key material: which files never leave it, how a key file is erased, and
// protection under several keys.
namespace tavrelo::platform::local {
namespace {

namespace fs = std::filesystem;
using tavrelo::testing::file_text;
using tavrelo::testing::write_file_text;

Bytes bytes_of(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

TEST(KeyFiles, TheKeyFolderAndAllBelowItNeverLeaveTheDataFolder) {
  tavrelo::testing::TempDir temp;
  const fs::path data = temp / "Tavrelo";
  write_file_text(user_key_path(data), "key");
  fs::create_directories(data / "logs");
  fs::create_directory_symlink(key_folder(data), data / "logs" / "linked");
  const struct {
    fs::path path;
    bool kept;
  } cases[] = {
      {key_folder(data), true},
      {user_key_path(data), true},
      {credentials_path(data), true},
      {data / "logs" / ".." / ".keys" / "user.key", true},
      {data / "logs" / "linked" / "user.key", true},
      {data / ".keys2" / "user.key", false},
      {data / "tavrelo.db", false},
      {data / "logs" / "tavrelo.log", false},
      {data, false},
  };
  for (const auto& c : cases) EXPECT_EQ(never_leaves_data_folder(data, c.path), c.kept) << c.path;
  for (const auto& file : files_never_leaving_data_folder(data))
    EXPECT_TRUE(never_leaves_data_folder(data, file));
  EXPECT_EQ(FileKeyProtection::key_path(data), user_key_path(data));
}

TEST(EraseFile, OverwritesTheBytesThenRemovesTheName) {
  tavrelo::testing::TempDir temp;
  const fs::path file = temp / "user.key";
  write_file_text(file, std::string(5000, 'k'));
  fs::create_hard_link(file, temp / "same-bytes");
  const fs::path outside = temp / "outside";
  write_file_text(outside, "not mine");
  fs::create_symlink(outside, temp / "link");

  ASSERT_TRUE(erase_file(file).ok());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(file_text(temp / "same-bytes"), std::string(5000, '\0'));
  ASSERT_TRUE(erase_file(temp / "link").ok());
  EXPECT_FALSE(fs::is_symlink(temp / "link"));
  EXPECT_EQ(file_text(outside), "not mine") << "a link is removed, what it points to is left";
  EXPECT_TRUE(erase_file(temp / "never-there").ok());
}

TEST(KeySetProtection, TheFirstKeyProtectsAndEachKeyOpensItsOwn) {
  tavrelo::testing::TempDir first_folder, second_folder;
  FileKeyProtection first(first_folder.path()), second(second_folder.path());
  const Bytes from_first = *first.protect(bytes_of("one"));
  const Bytes from_second = *second.protect(bytes_of("two"));
  KeySetProtection both({*FileKeyProtection::existing_key(first_folder.path()).value(),
                         *FileKeyProtection::existing_key(second_folder.path()).value()});
  EXPECT_EQ(both.unprotect(from_first).value_or(Bytes{}), bytes_of("one"));
  EXPECT_EQ(both.unprotect(from_second).value_or(Bytes{}), bytes_of("two"));
  EXPECT_EQ(first.unprotect(*both.protect(bytes_of("new"))).value_or(Bytes{}), bytes_of("new"));

  tavrelo::testing::TempDir stranger_folder;
  FileKeyProtection stranger(stranger_folder.path());
  const auto refused = both.unprotect(*stranger.protect(bytes_of("other")));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error_text(), "The protected data was altered or belongs to another key");
}

}  // namespace
}  // namespace tavrelo::platform::local
