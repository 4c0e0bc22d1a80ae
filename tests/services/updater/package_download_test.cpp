#include "services/updater/package_download.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>

#include "fakes/fake_update_server.h"
#include "support/temp_dir.h"

namespace tavrelo::updater {
namespace {

TEST(PackageDownloadTest, ThePackageLandsInAPrivateFileThatGoesWithIt) {
  fakes::FakeUpdateServer server;
  tavrelo::testing::TempDir folder;
  const std::string bytes(30'000, 'b');
  server.set_package("p", bytes);

  std::filesystem::path file;
  {
    auto downloaded = download_package({server.package_url("p"), folder.path(), kMaxPackageBytes, nullptr});
    ASSERT_TRUE(downloaded.ok()) << downloaded.error_text();
    file = downloaded->file();
    EXPECT_EQ(file.parent_path(), folder.path());
    struct stat info {};
    ASSERT_EQ(::lstat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
  }
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace tavrelo::updater
