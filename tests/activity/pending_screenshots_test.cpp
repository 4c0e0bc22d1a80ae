#include "activity/screenshots/pending_screenshots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "activity/screenshots/area_scaling.h"
#include "activity/screenshots/thumbnails.h"
#include "activity/store/activity_database.h"
#include "platform/image_codec.h"
#include "support/temp_dir.h"
#include "utils/rfc3339.h"
#include "utils/sha256.h"

namespace tavrelo::activity {
namespace {

platform::RgbaImage image_of(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> grey) {
  platform::RgbaImage image{width, height, {}};
  for (const std::uint8_t value : grey) image.pixels.insert(image.pixels.end(), {value, value, value, 255});
  return image;
}

std::vector<std::uint8_t> raw_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> greys(const platform::RgbaImage& image) {
  std::vector<std::uint8_t> values;
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) values.push_back(image.pixels[i]);
  return values;
}

TEST(ThumbnailScaling, FitsTheBoxKeepingTheAspectAndAveragesTheAreaEachPixelCovers) {
  const struct {
    std::uint32_t width, height, thumb_width, thumb_height;
  } sizes[] = {{1920, 1080, 300, 169},
               {100, 50, 300, 150},
               {300, 300, 300, 300},
               {1, 1000, 1, 300},
               {4000, 3, 300, 1}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const auto fitted = thumbnail_size(size.width, size.height);
    EXPECT_EQ(fitted.width, size.thumb_width);
    EXPECT_EQ(fitted.height, size.thumb_height);
  }
  // Halving averages pairs; two from three weighs the middle pixel half to each side.
  EXPECT_EQ(greys(scale_by_area(image_of(4, 2, {0, 100, 200, 255, 0, 100, 200, 255}), 2, 1).value()),
            (std::vector<std::uint8_t>{50, 228}));
  EXPECT_EQ(greys(scale_by_area(image_of(3, 1, {0, 255, 0}), 2, 1).value()),
            (std::vector<std::uint8_t>{85, 85}));
  // Enlarging spreads each pixel over the ones it covers.
  EXPECT_EQ(greys(scale_by_area(image_of(2, 1, {10, 250}), 4, 2).value()),
            (std::vector<std::uint8_t>{10, 10, 250, 250, 10, 10, 250, 250}));
  EXPECT_FALSE(scale_by_area(image_of(2, 1, {1}), 1, 1).ok());
}

class ScreenshotFilesTest : public ::testing::Test {
 protected:
  // Stores a picture as the capture does: the JPEG, named by its digest.
  std::string store(const platform::RgbaImage& image) {
    const auto jpeg = platform::encode_jpeg(image, 80, platform::ChromaSampling::full).value();
    const std::string hash = sha256_hex(std::span<const std::uint8_t>(jpeg));
    EXPECT_TRUE(files_.write(screenshot_file_name(hash), jpeg).ok());
    return hash;
  }

  testing::TempDir temp_;
  ActivityKey key_{std::vector<std::uint8_t>(32, 9)};
  ScreenshotFiles files_{temp_.path(), key_};
};

TEST_F(ScreenshotFilesTest, AThumbnailIsMadeAnewSealedBesideItsScreenshot) {
  platform::RgbaImage screen{1920, 1080, std::vector<std::uint8_t>(1920u * 1080u * 4u, 90)};
  const std::string hash = store(screen);
  const auto path = make_screenshot_thumbnail(files_, hash);
  ASSERT_TRUE(path.ok()) << path.error_text();
  EXPECT_EQ(*path, temp_ / "screenshots" / (hash + ".thumb.jpg"));
  const auto thumbnail = platform::decode_image(files_.read(hash + ".thumb.jpg").value()).value();
  EXPECT_EQ(thumbnail.width, 300u);
  EXPECT_EQ(thumbnail.height, 169u);
  EXPECT_FALSE(platform::decode_image(raw_bytes(*path)).ok());  // sealed on disk

  // Made anew every time: a changed file is replaced.
  std::filesystem::resize_file(*path, 10);
  EXPECT_EQ(make_screenshot_thumbnail(files_, hash).value(), *path);
  EXPECT_TRUE(files_.read(hash + ".thumb.jpg").ok());
}

TEST_F(ScreenshotFilesTest, OnlyAnExistingImageOfAHashGetsAThumbnail) {
  // A name the capture never gives (upper case, another length, a path) has no screenshot either.
  const std::string stored_hash = store(image_of(2, 2, {1, 2, 3, 4}));
  std::string upper = stored_hash;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return std::toupper(c); });
  ASSERT_TRUE(files_.write(upper + ".jpg", *files_.read(screenshot_file_name(stored_hash))).ok());
  const std::string names[] = {
      std::string(64, 'a'),       "deadbeef", upper, std::string(65, 'a'), "../" + std::string(61, 'a'),
      std::string(63, 'a') + "g",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto made = make_screenshot_thumbnail(files_, name);
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error_text(), "Screenshot not found or already deleted by AI processing");
  }
  // Not an image: the decoder's words, and no thumbnail.
  const std::string text_hash = sha256_hex("not a picture");
  ASSERT_TRUE(
      files_.write(screenshot_file_name(text_hash), std::vector<std::uint8_t>{'n', 'o', 'p', 'e'}).ok());
  const auto made = make_screenshot_thumbnail(files_, text_hash);
  ASSERT_FALSE(made.ok());
  EXPECT_FALSE(made.error_text().empty());
  EXPECT_FALSE(std::filesystem::exists(temp_ / "screenshots" / (text_hash + ".thumb.jpg")));
  // Another key opens nothing.
  const std::string hash = store(image_of(2, 2, {1, 2, 3, 4}));
  EXPECT_EQ(make_screenshot_thumbnail(
                ScreenshotFiles(temp_.path(), ActivityKey(std::vector<std::uint8_t>(32, 1))), hash)
                .error_text(),
            "Screenshot not found or already deleted by AI processing");
}

TEST_F(ScreenshotFilesTest, ThePendingListHoldsTheTwentyOldestPendingRowsAndExpiredOnesGo) {
  auto db = open_activity_db(activity_db_path(temp_.path()).value(), key_).value();
  auto insert = db.connection()
                    .prepare(
                        "INSERT INTO processing_queue (screenshot_ref_hash, status, created_at, updated_at, "
                        "expires_at, privacy_level) VALUES (?1, ?2, ?3, ?3, ?4, 'safe')")
                    .value();
  const auto start = parse_rfc3339("2026-03-10T08:00:00+00:00").value();
  const auto add = [&](const std::string& hash, const char* status, Clock::WallTime created) {
    insert.reset();
    ASSERT_TRUE(insert.bind_text(1, hash).ok());
    ASSERT_TRUE(insert.bind_text(2, status).ok());
    ASSERT_TRUE(insert.bind_text(3, format_rfc3339(created)).ok());
    ASSERT_TRUE(insert.bind_text(4, format_rfc3339(created + std::chrono::hours(24))).ok());
    ASSERT_TRUE(insert.run().ok());
  };
  std::vector<std::string> hashes;
  for (int i = 0; i < 25; ++i) hashes.push_back(sha256_hex(std::to_string(i)));
  // Inserted newest first, so that the order comes from the times alone.
  for (int i = 24; i >= 0; --i) add(hashes[i], "pending", start + std::chrono::minutes(i));
  add(sha256_hex("done"), "processed", start - std::chrono::hours(1));

  const auto listed = list_pending_screenshots(db.connection());
  ASSERT_EQ(listed.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(listed[i].hash, hashes[i]);
  EXPECT_EQ(listed[0].timestamp, "2026-03-10T08:00:00+00:00");

  // A day and 90 seconds on, the two oldest have run out: their files go with them.
  const std::string first = store(image_of(1, 1, {7}));
  add(first, "pending", start - std::chrono::minutes(10));
  ASSERT_TRUE(files_.write(thumbnail_file_name(first), std::vector<std::uint8_t>{1}).ok());
  ASSERT_TRUE(expire_pending_screenshots(db.connection(), files_,
                                         start + std::chrono::hours(24) + std::chrono::seconds(90))
                  .ok());
  EXPECT_FALSE(std::filesystem::exists(temp_ / "screenshots" / (first + ".jpg")));
  EXPECT_FALSE(std::filesystem::exists(temp_ / "screenshots" / (first + ".thumb.jpg")));
  const auto after = list_pending_screenshots(db.connection());
  ASSERT_EQ(after.size(), 20u);
  EXPECT_EQ(after[0].hash, hashes[2]);
}

}  // namespace
}  // namespace tavrelo::activity
