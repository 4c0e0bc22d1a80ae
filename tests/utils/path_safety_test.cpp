#include "utils/path_safety.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace tavrelo {
namespace {

namespace fs = std::filesystem;

TEST(PathSafety, PlainFileNamesAreSingleComponents) {
  for (const char* name : {"notes.txt", "a b", ".hidden", "..txt", "é"})
    EXPECT_TRUE(is_plain_file_name(name)) << name;
  for (std::string_view name :
       {std::string_view(""), std::string_view("."), std::string_view(".."), std::string_view("a/b"),
        std::string_view("..\\x"), std::string_view("/"), std::string_view("a\0b", 3)})
    EXPECT_FALSE(is_plain_file_name(name)) << name;
}

class PathWithinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "inner");
    fs::create_directories(dir_ / "root2");
    fs::create_directories(dir_ / "outside");
    fs::create_directory_symlink(dir_ / "outside", root_ / "escape");
  }
  testing::TempDir dir_;
  fs::path root_ = dir_ / "root";
};

TEST_F(PathWithinTest, AcceptsPathsInsideTheRootOnly) {
  const std::pair<fs::path, bool> cases[] = {
      {"inner/file.txt", true},
      {"inner/../file.txt", true},
      {"not-yet/created/file", true},
      {"../outside/file", false},
      {"inner/../../root2/file", false},  // shares the root's text as a prefix
      {"escape/file", false},             // a link that leads out
      {".", false},
      {"", false},
  };
  for (const auto& [relative, inside] : cases) {
    EXPECT_EQ(lies_within(root_, root_ / relative), inside) << relative;
    EXPECT_EQ(join_within(root_, relative).ok(), inside) << relative;
  }
  EXPECT_TRUE(lies_within(root_, root_, /*allow_root=*/true));
}

TEST_F(PathWithinTest, JoinRefusesAbsolutePathsWithTheGivenText) {
  auto joined = join_within(root_, "/etc/passwd", "Access denied");
  ASSERT_FALSE(joined.ok());
  EXPECT_EQ(joined.error_text(), "Access denied");
  auto inside = join_within(root_, "inner/./a.txt");
  ASSERT_TRUE(inside.ok());
  EXPECT_EQ(*inside, fs::weakly_canonical(root_) / "inner" / "a.txt");
}

}  // namespace
}  // namespace tavrelo
