#include "services/downloads/downloads_folder.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tavrelo::downloads {
namespace {

namespace fs = std::filesystem;

TEST(DownloadsFolder, TheTrimmedSettingWhenItExistsElseTheDesktopsFolder) {
  const testing::TempDir dir;
  fs::create_directories(dir / "Chosen");
  fs::create_directories(dir / "Known");
  fs::create_directory_symlink(dir / "Known", dir / "KnownLink");
  FolderSources sources;
  sources.known_downloads = [&] { return std::optional<fs::path>(dir / "KnownLink"); };

  const fs::path known = fs::canonical(dir / "Known");
  EXPECT_EQ(choose_downloads_dir(sources), known) << "no setting: the known folder, resolved";
  sources.preference = "  " + (dir / "Chosen").string() + "\t";
  EXPECT_EQ(choose_downloads_dir(sources), dir / "Chosen") << "trimmed, as written";
  sources.preference = (dir / "KnownLink").string();
  EXPECT_EQ(choose_downloads_dir(sources), dir / "KnownLink") << "a setting is not resolved";
  sources.preference = (dir / "Missing").string();
  EXPECT_EQ(choose_downloads_dir(sources), known);
  sources.preference = "   ";
  EXPECT_EQ(choose_downloads_dir(sources), known);
  sources.known_downloads = [] { return std::optional<fs::path>(); };
  EXPECT_EQ(choose_downloads_dir(sources), std::nullopt);
  sources.known_downloads = [&] { return std::optional<fs::path>(dir / "NotThere"); };
  EXPECT_EQ(choose_downloads_dir(sources), dir / "NotThere") << "unresolvable: as the desktop gave it";
}

}  // namespace
}  // namespace tavrelo::downloads
