#include "setup/startup/media_roots.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "activity/memory_credential_store.h"
#include "activity/runtime/activity_services.h"
#include "activity/screenshots/screenshot_files.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "support/temp_dir.h"

namespace tavrelo::setup {
namespace {

class ScreenshotThumbnailMedia : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(database::initialize_storage(data_).database_ready); }
  ~ScreenshotThumbnailMedia() override {
    activity::connect_activity_services(nullptr);
    database::shared_connection().clear();
    database::record_database_path(std::nullopt);
  }

  testing::TempDir temp_;
  std::filesystem::path data_ = temp_ / "data";
  std::filesystem::path screenshots_ = data_ / "screenshots";
};

TEST_F(ScreenshotThumbnailMedia, TheScreenshotsFolderIsNoRootAndServesOnlyOpenedThumbnails) {
  const auto roots = media_roots(data_);
  EXPECT_EQ(std::count(roots.begin(), roots.end(), screenshots_), 0);

  const std::string hash(64, 'b');
  const auto serve = screenshot_thumbnails(data_);
  EXPECT_EQ(serve(data_ / "downloads" / (hash + ".thumb.jpg")), std::nullopt) << "not its folder";
  EXPECT_EQ(serve(screenshots_ / (hash + ".jpg"))->error_text(), "Not a thumbnail");
  EXPECT_EQ(serve(screenshots_ / "B.thumb.jpg")->error_text(), "Not a thumbnail");
  EXPECT_EQ(serve(screenshots_ / (hash + ".thumb.jpg"))->error_text(), "ACTIVITY_KEY_MISSING");

  auto credentials = std::make_shared<activity::tests::MemoryCredentialStore>();
  activity::connect_activity_services(credentials);
  activity::ActivityKeyStore(*credentials, data_ / "activity").ensure(true);
  const auto key = activity::read_stored_activity_key().value();
  const std::vector<std::uint8_t> picture{0xFF, 0xD8, 0xFF, 0xE0};
  ASSERT_TRUE(activity::ScreenshotFiles(data_, key).write(hash + ".thumb.jpg", picture).ok());
  const auto opened = serve(screenshots_ / (hash + ".thumb.jpg"));
  ASSERT_TRUE(opened && opened->ok());
  EXPECT_EQ(**opened, std::string(picture.begin(), picture.end()));
  // The same path spelled through "..", as a page may send it.
  EXPECT_TRUE(serve(data_ / "activity" / ".." / "screenshots" / (hash + ".thumb.jpg"))->ok());
}

}  // namespace
}  // namespace tavrelo::setup
