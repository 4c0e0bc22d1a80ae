#include "services/downloads/image_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "platform/image_codec.h"
#include "support/temp_dir.h"
#include "utils/base64.h"

namespace tavrelo::downloads {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

class ImageImportTest : public ::testing::Test {
 protected:
  ImageImportTest() {
    platform::RgbaImage image{2, 1, std::vector<std::uint8_t>(8, 0x7f)};
    png_ = *platform::encode_png(image);
  }

  fs::path write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const fs::path path = dir_ / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  DownloadedImageImport import_{{std::make_shared<RealClock>(), [this] { return history_on_.load(); },
                                 [this](const clipboard::NewClipboardEntry& entry) {
                                   entries_.push_back(entry);
                                   return store_ok_;
                                 }}};
  testing::TempDir dir_;
  std::vector<std::uint8_t> png_;
  std::vector<clipboard::NewClipboardEntry> entries_;
  std::atomic<bool> history_on_{true};
  bool store_ok_ = true;
};

TEST_F(ImageImportTest, ANewImageBecomesOneHistoryEntryOnce) {
  const fs::path photo = write("node_modules/photo.PNG", png_);
  EXPECT_TRUE(import_.offer(photo));
  EXPECT_FALSE(import_.offer(photo)) << "offered once only";
  ASSERT_EQ(entries_.size(), 1u);
  EXPECT_EQ(entries_[0].content, "[Downloaded Image: photo.PNG]");
  EXPECT_EQ(entries_[0].content_type, "Image");
  EXPECT_EQ(entries_[0].source_app, "Downloads") << "no guess at which program wrote the file";
  EXPECT_EQ(entries_[0].image_data, base64_encode(png_));
  EXPECT_EQ(entries_[0].html_content, std::nullopt);
  EXPECT_EQ(entries_[0].source_app_path, std::nullopt);
}

TEST_F(ImageImportTest, WhatIsNotYetAnImageIsTriedAgainLater) {
  const fs::path empty = write("later.png", {});
  const fs::path garbage = write("fake.png", {'n', 'o', 't'});
  EXPECT_FALSE(import_.offer(empty));
  EXPECT_FALSE(import_.offer(garbage));
  write("later.png", png_);
  EXPECT_TRUE(import_.offer(empty));
  EXPECT_FALSE(import_.offer(garbage));
  EXPECT_EQ(entries_.size(), 1u);

  const fs::path svg = write("icon.Svg", {'<', 's', 'v', 'g', '/', '>'});
  EXPECT_TRUE(import_.offer(svg)) << "an SVG is taken as it is";
}

TEST_F(ImageImportTest, LeavesOutNamesTypesSizesAndAHistoryThatIsOff) {
  std::vector<std::uint8_t> huge = png_;
  huge.resize(kMaxImportedImageBytes + 1);
  const fs::path refused[] = {write("photo.jpg.crdownload", png_), write(".hidden.png", png_),
                              write("scan.tif", png_), write("huge.png", huge), dir_ / "missing.png"};
  for (const fs::path& path : refused) EXPECT_FALSE(import_.offer(path)) << path;
  fs::create_directories(dir_ / "folder.png");
  EXPECT_FALSE(import_.offer(dir_ / "folder.png"));

  history_on_ = false;
  const fs::path photo = write("photo.png", png_);
  EXPECT_FALSE(import_.offer(photo));
  history_on_ = true;
  store_ok_ = false;
  EXPECT_FALSE(import_.offer(photo)) << "the history refused it";
  store_ok_ = true;
  EXPECT_FALSE(import_.offer(photo)) << "it reached the history once: not again";
  EXPECT_EQ(entries_.size(), 1u);
}

}  // namespace
}  // namespace tavrelo::downloads
