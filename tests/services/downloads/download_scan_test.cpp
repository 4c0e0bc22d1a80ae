#include "services/downloads/download_scan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace tavrelo::downloads {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// Files with chosen write times, so that the order of the list is known.
class DownloadScanTest : public ::testing::Test {
 protected:
  fs::path folder() const { return dir_ / "Downloads"; }

  fs::path write(const fs::path& relative, std::size_t bytes, int seconds_after_base) {
    const fs::path path = folder() / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << std::string(bytes, 'x');
    fs::last_write_time(path, base_ + std::chrono::seconds(seconds_after_base));
    return path;
  }

  std::vector<std::string> names(const std::vector<DownloadedFile>& files) const {
    std::vector<std::string> out;
    for (const auto& file : files) out.push_back(file.relative_path);
    return out;
  }

  testing::TempDir dir_;
  const fs::file_time_type base_ = fs::file_time_type::clock::now() - std::chrono::hours(1);
};

TEST_F(DownloadScanTest, ListsRegularFilesNewestFirstLeavingIgnoredOnesAndTheirFoldersOut) {
  write("old.pdf", 10, 1);
  write("invoices/march.PDF", 2048, 3);
  write("Node_Modules/kept.txt", 1, 2);
  write("node_modules/dep.js", 1, 9);
  write(".git/HEAD", 1, 9);
  write("dist/app.js", 1, 9);
  write("x.pdf.crdownload", 1, 9);
  write("~$draft.docx", 1, 9);
  write("photo.JPG", 1536, 5);

  auto files = scan_folder(folder(), '\\');
  ASSERT_TRUE(files.ok()) << files.error_text();
  EXPECT_THAT(names(*files),
              ElementsAre("photo.JPG", R"(invoices\march.PDF)", R"(Node_Modules\kept.txt)", "old.pdf"));

  const DownloadedFile& photo = (*files)[0];
  EXPECT_EQ(photo.absolute_path, (folder() / "photo.JPG").string());
  EXPECT_EQ(photo.filename, "photo.JPG");
  EXPECT_EQ(photo.size_formatted, "1.5 KB");
  EXPECT_TRUE(photo.is_image);
  const auto expected_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      fs::file_time_type::clock::to_sys(base_ + std::chrono::seconds(5)).time_since_epoch());
  EXPECT_EQ(photo.modified_ms, static_cast<std::uint64_t>(expected_ms.count()));
  EXPECT_FALSE((*files)[1].is_image);
  EXPECT_EQ((*files)[1].filename, "march.PDF");
}

TEST_F(DownloadScanTest, FollowsLinksToFilesButNeverEntersLinkedFolders) {
  write("real.txt", 1, 1);
  const fs::path outside = dir_ / "outside";
  fs::create_directories(outside);
  std::ofstream(outside / "secret.txt") << "s";
  fs::create_directory_symlink(outside, folder() / "linked");
  fs::create_symlink(folder() / "real.txt", folder() / "alias.txt");
  fs::create_symlink(dir_ / "missing", folder() / "broken.txt");

  auto files = scan_folder(folder(), '/');
  ASSERT_TRUE(files.ok());
  std::vector<std::string> listed = names(*files);
  std::sort(listed.begin(), listed.end());
  EXPECT_THAT(listed, ElementsAre("alias.txt", "real.txt"));
}

TEST_F(DownloadScanTest, KeepsTheThousandNewest) {
  for (int i = 0; i < 1050; ++i) write("f" + std::to_string(i) + ".txt", 1, i);
  auto files = scan_folder(folder(), '/');
  ASSERT_TRUE(files.ok());
  ASSERT_EQ(files->size(), kMaxListedDownloads);
  EXPECT_EQ(files->front().filename, "f1049.txt");
  EXPECT_EQ(files->back().filename, "f50.txt");
}

TEST_F(DownloadScanTest, AFileFromBefore1970SortsLast) {
  write("new.txt", 1, 1);
  const fs::path old = write("ancient.txt", 1, 0);
  fs::last_write_time(old, fs::file_time_type::clock::from_sys(std::chrono::system_clock::time_point{} -
                                                               std::chrono::hours(48)));
  auto files = scan_folder(folder(), '/');
  ASSERT_TRUE(files.ok());
  ASSERT_THAT(names(*files), ElementsAre("new.txt", "ancient.txt"));
  EXPECT_EQ(files->back().modified_ms, 0u);
}

TEST_F(DownloadScanTest, AFolderWhoseOwnNameIsIgnoredListsNothing) {
  const fs::path build = dir_ / "build";
  fs::create_directories(build);
  std::ofstream(build / "a.txt") << "a";
  auto files = scan_folder(build, '/');
  ASSERT_TRUE(files.ok());
  EXPECT_TRUE(files->empty());
  // A trailing separator names the same folder.
  files = scan_folder(build.string() + "/", '/');
  ASSERT_TRUE(files.ok());
  EXPECT_TRUE(files->empty());
}

// An empty list would tell the page the folder is empty.
TEST_F(DownloadScanTest, AFolderThatCannotBeListedFailsTheScan) {
  for (const fs::path& folder : {dir_ / "gone", write("plain.txt", 1, 1)}) {
    auto files = scan_folder(folder, '/');
    ASSERT_FALSE(files.ok()) << folder;
    EXPECT_THAT(files.error_text(), StartsWith("Unable to read folder: " + folder.string() + ": "));
  }
}

TEST_F(DownloadScanTest, AnUnreadableFolderBelowIsSkippedButTheFolderItselfFails) {
  if (::geteuid() == 0) GTEST_SKIP() << "root lists any folder";
  write("a.txt", 1, 1);
  write("locked/b.txt", 1, 2);
  fs::permissions(folder() / "locked", fs::perms::none);
  auto files = scan_folder(folder(), '/');
  fs::permissions(folder() / "locked", fs::perms::owner_all);
  ASSERT_TRUE(files.ok());
  EXPECT_THAT(names(*files), ElementsAre("a.txt"));

  fs::permissions(folder(), fs::perms::none);
  auto unreadable = scan_folder(folder(), '/');
  fs::permissions(folder(), fs::perms::owner_all);
  EXPECT_FALSE(unreadable.ok());
}

}  // namespace
}  // namespace tavrelo::downloads
