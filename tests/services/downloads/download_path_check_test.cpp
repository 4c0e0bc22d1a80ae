#include "services/downloads/download_path_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace tavrelo::downloads {
namespace {

namespace fs = std::filesystem;

TEST(DownloadPathCheck, AcceptsOnlyExistingFilesInsideTheFolderByComponents) {
  const testing::TempDir dir;
  const fs::path folder = dir / "Downloads";
  fs::create_directories(folder / "sub");
  fs::create_directories(dir / "Downloads2");
  fs::create_directories(dir / "outside");
  std::ofstream(folder / "a.pdf") << "a";
  std::ofstream(folder / "sub" / "b.pdf") << "b";
  std::ofstream(dir / "Downloads2" / "c.pdf") << "c";
  std::ofstream(dir / "outside" / "secret.txt") << "s";
  std::ofstream(dir / "top.txt") << "t";
  fs::create_symlink(dir / "outside" / "secret.txt", folder / "leak.txt");
  fs::create_directory_symlink(dir / "outside", folder / "out");
  fs::create_symlink(folder / "a.pdf", dir / "outside" / "into.pdf");

  const std::string f = folder.string();
  struct Case {
    std::string requested;
    std::optional<fs::path> resolved;
  };
  const Case cases[] = {
      {f + "/a.pdf", folder / "a.pdf"},
      {f + "/sub/b.pdf", folder / "sub" / "b.pdf"},
      {f + "/sub/../a.pdf", folder / "a.pdf"},
      {"  \"" + f + "/a.pdf\"  ", folder / "a.pdf"},
      {R"(\\?\)" + f + "/a.pdf", folder / "a.pdf"},
      {(dir / "outside" / "into.pdf").string(), folder / "a.pdf"},
      {(dir / "Downloads2" / "c.pdf").string(), std::nullopt},  // a sibling starting with the name
      {f + "/../top.txt", std::nullopt},
      {f + "/leak.txt", std::nullopt},  // a link leading out
      {f + "/out/secret.txt", std::nullopt},
      {f + "/missing.pdf", std::nullopt},
      {f, std::nullopt},  // the folder itself is no file of it
      {f + "/", std::nullopt},
      {f + "/A.PDF", std::nullopt},  // this file system tells letter cases apart
      {"a.pdf", std::nullopt},       // relative to wherever the program runs
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<fs::path> resolved = resolve_download_path(folder, c.requested);
    if (c.resolved)
      EXPECT_EQ(resolved, fs::canonical(*c.resolved)) << c.requested;
    else
      EXPECT_EQ(resolved, std::nullopt) << c.requested;
  }
  EXPECT_EQ(resolve_download_path(dir / "no-such-folder", f + "/a.pdf"), std::nullopt);
}

}  // namespace
}  // namespace tavrelo::downloads
