#include "services/downloads/download_names.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace tavrelo::downloads {
namespace {

TEST(DownloadNames, IgnoredNames) {
  struct Case {
    std::string name;
    bool ignored;
  };
  const Case cases[] = {
      {".git", true},          {".env", true},       {"~$report.docx", true}, {"x.pdf.crdownload", true},
      {"REPORT.TMP", true},    {"movie.PART", true}, {"a.download", true},    {"b.aria2", true},
      {"node_modules", true},  {"target", true},     {"build", true},         {"dist", true},
      {"Node_Modules", false}, {"Dist", false},      {"build.zip", false},    {"report.pdf", false},
      {"~report.docx", false}, {"tmp", false},       {"part.txt", false},     {"a.crdownload.pdf", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_ignored_download(c.name), c.ignored) << c.name;
}

TEST(DownloadNames, ImageExtensionsAndExtensionOfAName) {
  for (const char* image :
       {"png", "JPG", "jpeg", "webp", "gif", "bmp", "ico", "tiff", "Svg", "tga", "pnm", "hdr", "qoi", "dds"})
    EXPECT_TRUE(is_image_extension(image)) << image;
  for (const char* other : {"tif", "jfif", "avif", "heic", "pdf", "", "png "})
    EXPECT_FALSE(is_image_extension(other)) << other;

  EXPECT_EQ(download_extension("photo.JPG"), "JPG");
  EXPECT_EQ(download_extension("archive.tar.gz"), "gz");
  EXPECT_EQ(download_extension("README"), "");
  EXPECT_EQ(download_extension(".bashrc"), "");
  EXPECT_EQ(download_extension("trailing."), "");
}

TEST(DownloadNames, SizeTexts) {
  struct Case {
    std::uint64_t bytes;
    std::string text;
  };
  const Case cases[] = {
      {0, "0 B"},
      {1023, "1023 B"},
      {1024, "1.0 KB"},
      {1536, "1.5 KB"},
      {1048575, "1024.0 KB"},
      {1048576, "1.00 MB"},
      {1073741823, "1024.00 MB"},
      {1342177280, "1.25 GB"},
      {5368709120, "5.00 GB"},
  };
  for (const Case& c : cases) EXPECT_EQ(size_text(c.bytes), c.text) << c.bytes;
}

TEST(DownloadNames, FileTimesInUnixMillisecondsTruncatedAndNeverBefore1970) {
  using namespace std::chrono;
  const system_clock::time_point epoch{};
  EXPECT_EQ(unix_millis(epoch), 0u);
  EXPECT_EQ(unix_millis(epoch + microseconds(1999)), 1u);
  EXPECT_EQ(unix_millis(epoch + seconds(1'767'225'600)), 1'767'225'600'000u);
  EXPECT_EQ(unix_millis(epoch - microseconds(1)), 0u);
  EXPECT_EQ(unix_millis(epoch - hours(24 * 365)), 0u);
}

}  // namespace
}  // namespace tavrelo::downloads
