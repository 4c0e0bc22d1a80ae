#include "setup/data_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tavrelo::setup {
namespace {

namespace fs = std::filesystem;

TEST(DataFolder, ResolvesOverrideThenXdgThenHome) {
  struct Case {
    DataFolderSources sources;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{fs::path("/srv/t/../tavrelo"), "/xdg", "/home/u"}, "/srv/tavrelo"},
      {{std::nullopt, "/xdg", "/home/u"}, "/xdg/Tavrelo"},
      {{std::nullopt, std::nullopt, "/home/u"}, "/home/u/.local/share/Tavrelo"},
      // An empty or relative XDG_DATA_HOME is ignored.
      {{std::nullopt, "", "/home/u"}, "/home/u/.local/share/Tavrelo"},
      {{std::nullopt, "relative/data", "/home/u"}, "/home/u/.local/share/Tavrelo"},
  };
  for (const auto& c : cases) {
    auto folder = resolve_data_folder(c.sources);
    ASSERT_TRUE(folder.ok()) << folder.error_text();
    EXPECT_EQ(folder->string(), c.expected);
  }
}

TEST(DataFolder, ARelativeOverrideIsMadeAbsolute) {
  auto folder = resolve_data_folder({fs::path("some/data"), std::nullopt, std::nullopt});
  ASSERT_TRUE(folder.ok()) << folder.error_text();
  EXPECT_EQ(*folder, fs::current_path() / "some/data");
}

TEST(DataFolder, FailsWithoutAnySource) {
  EXPECT_FALSE(resolve_data_folder({std::nullopt, std::nullopt, std::nullopt}).ok());
  EXPECT_FALSE(resolve_data_folder({std::nullopt, "", ""}).ok());
  EXPECT_FALSE(resolve_data_folder({fs::path(""), "/xdg", "/home/u"}).ok());
}

TEST(DataFolder, EnsureCreatesNestedFoldersAndRefusesAFile) {
  testing::TempDir dir;
  EXPECT_TRUE(ensure_data_folder(dir / "a/b/Tavrelo").ok());
  EXPECT_TRUE(fs::is_directory(dir / "a/b/Tavrelo"));
  EXPECT_TRUE(ensure_data_folder(dir / "a/b/Tavrelo").ok()) << "an existing folder is fine";

  std::ofstream(dir / "plain-file") << "x";
  EXPECT_FALSE(ensure_data_folder(dir / "plain-file").ok());
}

}  // namespace
}  // namespace tavrelo::setup
