#include "setup/startup/data_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/file_modes.h"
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
  const testing::ScopedUmask user_mask(022);
  testing::TempDir dir;
  auto created = ensure_data_folder(dir / "a/b/Tavrelo");
  ASSERT_TRUE(created.ok()) << created.error_text();
  EXPECT_TRUE(created->empty()) << "a folder made just now is no news";
  EXPECT_EQ(testing::mode_of(dir / "a/b/Tavrelo"), "0700") << "private whatever the mask";
  EXPECT_TRUE(ensure_data_folder(dir / "a/b/Tavrelo").ok()) << "an existing folder is fine";

  std::ofstream(dir / "plain-file") << "x";
  EXPECT_FALSE(ensure_data_folder(dir / "plain-file").ok());
}

TEST(DataFolder, EnsureNarrowsAFolderAndDatabaseFilesOthersCanRead) {
  testing::TempDir dir;
  const auto folder = dir / "Tavrelo";
  const struct {
    std::string name;
    fs::perms found;
  } entries[] = {
      {"", fs::perms(0755)},
      {"tavrelo.db", fs::perms(0644)},
      {"tavrelo.db-wal", fs::perms(0640)},
      {"tavrelo.db-shm", fs::perms(0600)},
      {"notes.txt", fs::perms(0644)},  // not the program's to change
  };
  fs::create_directory(folder);
  for (const auto& entry : entries) {
    if (!entry.name.empty()) std::ofstream(folder / entry.name) << "x";
    fs::permissions(folder / entry.name, entry.found);
  }

  auto wider = ensure_data_folder(folder);
  ASSERT_TRUE(wider.ok()) << wider.error_text();
  std::vector<std::string> reported;
  for (const auto& entry : *wider) {
    EXPECT_FALSE(entry.failure) << *entry.failure;
    reported.push_back(entry.name + " " + testing::octal_mode(entry.found) + " " +
                       testing::octal_mode(entry.narrowed_to));
  }
  EXPECT_EQ(reported, (std::vector<std::string>{"the data folder 0755 0700", "tavrelo.db 0644 0600",
                                                "tavrelo.db-wal 0640 0600"}));
  const std::vector<std::pair<std::string, std::string>> modes = {{"", "0700"},
                                                                  {"tavrelo.db", "0600"},
                                                                  {"tavrelo.db-wal", "0600"},
                                                                  {"tavrelo.db-shm", "0600"},
                                                                  {"notes.txt", "0644"}};
  for (const auto& [name, mode] : modes) EXPECT_EQ(testing::mode_of(folder / name), mode) << name;

  auto again = ensure_data_folder(folder);
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(again->empty()) << "narrowed once";
}

}  // namespace
}  // namespace tavrelo::setup
