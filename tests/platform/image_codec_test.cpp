#include "platform/image_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/clipboard_formats.h"
#include "platform/crafted_images.h"
#include "platform/image_scaling.h"

namespace tavrelo::platform {
namespace {

RgbaImage uniform(std::uint32_t width, std::uint32_t height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  RgbaImage image{width, height, Bytes(std::size_t{width} * height * 4, 0xFF)};
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    image.pixels[i] = r;
    image.pixels[i + 1] = g;
    image.pixels[i + 2] = b;
  }
  return image;
}

struct Size {
  std::uint32_t width, height;
};

std::string text_of(Size size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// Screen and photo sizes that made the previous scaler abort, and a sweep of sides over the limit.
std::vector<Size> oversized_sizes() {
  std::vector<Size> sizes{{1366, 768},  {1280, 1024}, {1500, 1000}, {1024, 1500}, {1920, 1080},
                          {2560, 1440}, {1025, 1},    {1, 1025},    {4000, 3},    {16384, 1}};
  for (std::uint32_t long_side = 1025; long_side <= 2600; long_side += 157)
    for (std::uint32_t short_side : {1u, 7u, 768u, 1025u}) {
      sizes.push_back({long_side, std::min(short_side, long_side)});
      sizes.push_back({std::min(short_side, long_side), long_side});
    }
  return sizes;
}

TEST(FitWithinTest, OversizedImagesScaleToTheLimitKeepingTheirAspectAndEveryColour) {
  for (const Size size : oversized_sizes()) {
    const auto fitted = fit_within(uniform(size.width, size.height, 10, 200, 33), 1024);
    ASSERT_TRUE(fitted.ok()) << text_of(size) << ": " << fitted.error_text();
    EXPECT_EQ(std::max(fitted->width, fitted->height), 1024u) << text_of(size);
    EXPECT_GE(std::min(fitted->width, fitted->height), 1u) << text_of(size);
    const double scale = 1024.0 / std::max(size.width, size.height);
    EXPECT_LE(std::abs(fitted->width - size.width * scale), 1.0) << text_of(size);
    EXPECT_LE(std::abs(fitted->height - size.height * scale), 1.0) << text_of(size);
    ASSERT_EQ(fitted->pixels.size(), std::size_t{fitted->width} * fitted->height * 4) << text_of(size);
    const RgbaImage expected = uniform(fitted->width, fitted->height, 10, 200, 33);
    EXPECT_TRUE(fitted->pixels == expected.pixels) << text_of(size) << ": a uniform picture stays uniform";
  }
}

TEST(FitWithinTest, TargetSizesNeverRoundToNothingOrPastTheLimit) {
  const struct {
    Size given;
    std::uint32_t max_side;
    Size fitted;
  } cases[] = {
      {{1366, 768}, 1024, {1024, 576}},
      {{1024, 1500}, 1024, {699, 1024}},
      {{99, 1}, 1024, {99, 1}},
      {{99, 1}, 10, {10, 1}},
      {{1, 99}, 10, {1, 10}},
      {{4000, 2}, 1024, {1024, 1}},
      {{16384, 16384}, 1, {1, 1}},
      {{1025, 1024}, 1024, {1024, 1023}},
      {{3, 2}, 2, {2, 1}},
  };
  for (const auto& c : cases) {
    const Size fitted = [&] {
      const auto size = fitted_size(c.given.width, c.given.height, c.max_side);
      return Size{size.width, size.height};
    }();
    EXPECT_EQ(text_of(fitted), text_of(c.fitted)) << text_of(c.given) << " within " << c.max_side;
  }
}

TEST(FitWithinTest, ScalingAveragesNeighboursAndSmallImagesStayAsTheyAre) {
  // Two halves, black and white: the scaled picture keeps them apart, with grey only at the seam.
  RgbaImage halves = uniform(2048, 4, 0, 0, 0);
  for (std::uint32_t y = 0; y < 4; ++y)
    for (std::uint32_t x = 1024; x < 2048; ++x)
      std::fill_n(halves.pixels.begin() + (std::size_t{y} * 2048 + x) * 4, 3, std::uint8_t{0xFF});
  const auto fitted = fit_within(halves, 1024);
  ASSERT_TRUE(fitted.ok()) << fitted.error_text();
  ASSERT_EQ(fitted->width, 1024u);
  ASSERT_EQ(fitted->height, 2u);
  EXPECT_EQ(fitted->pixels[0], 0);
  EXPECT_EQ(fitted->pixels[(1023) * 4], 0xFF);
  EXPECT_GT(fitted->pixels[512 * 4], 0x40);
  EXPECT_LT(fitted->pixels[511 * 4], 0xC0);

  const RgbaImage small = uniform(99, 1, 1, 2, 3);
  EXPECT_EQ(fit_within(small, 1024).value_or(RgbaImage{}), small);
  EXPECT_FALSE(fit_within(RgbaImage{2, 2, {1}}, 1024).ok());
  EXPECT_FALSE(fit_within(small, 0).ok());
}

TEST(ImageLimitsTest, DeclaredSizesAreCheckedBeforeAnyPixelIsDecoded) {
  const struct {
    const char* name;
    Bytes file;
  } bombs[] = {
      {"png 32768x32767", testing::png_declaring(32768, 32767)},
      {"png 16385x1", testing::png_declaring(16385, 1)},
      {"png 16384x16384", testing::png_declaring(16384, 16384)},
      {"gif 65535x65535", testing::gif_declaring(65535, 65535)},
      {"gif 14100x14100", testing::gif_declaring(14100, 14100)},
      {"jpeg 65500x65500", testing::jpeg_declaring(65500, 65500)},
      {"jpeg 16385x8", testing::jpeg_declaring(16385, 8)},
      {"bmp 30000x30000", testing::bmp_declaring(30000, 30000, 1)},
      {"bmp 8x-20000", testing::bmp_declaring(8, -20000, 1)},
  };
  for (const auto& bomb : bombs) {
    const auto decoded = decode_image(bomb.file);
    ASSERT_FALSE(decoded.ok()) << bomb.name;
    EXPECT_NE(decoded.error_text().find("too large"), std::string::npos)
        << bomb.name << ": " << decoded.error_text();
  }
  // The clipboard's own bitmap format: its header without the file header in front.
  const Bytes bitmap = testing::bmp_declaring(20000, 20000, 1);
  const auto dib = decode_dib(std::span(bitmap).subspan(14));
  ASSERT_FALSE(dib.ok());
  EXPECT_NE(dib.error_text().find("too large"), std::string::npos) << dib.error_text();
}

TEST(ImageLimitsTest, TheLimitIsASideOf16384AndSixtyFourMegapixels) {
  const struct {
    std::uint64_t width, height;
    bool allowed;
  } cases[] = {
      {16384, 4096, true}, {4096, 16384, true},  {8192, 8192, true},  {1, 1, true},  {16385, 1, false},
      {1, 16385, false},   {16384, 4097, false}, {8193, 8192, false}, {0, 5, false}, {1ull << 33, 1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(check_image_dimensions(c.width, c.height).ok(), c.allowed) << c.width << "x" << c.height;
  EXPECT_EQ(check_image_dimensions(32768, 32767).error_text(),
            "Image too large: 32768x32767 pixels (at most 16384 a side and 67108864 in all)");
}

TEST(ImageLimitsTest, EveryFormatStillDecodesWithinTheLimit) {
  const struct {
    const char* name;
    Bytes file;
    Size size;
  } files[] = {
      {"png", encode_png(uniform(16384, 1, 1, 2, 3)).value(), {16384, 1}},
      {"gif", testing::gif_declaring(3, 1), {3, 1}},
      {"jpeg", testing::jpeg_declaring(8, 8), {8, 8}},
      {"jpeg, wide", encode_jpeg(uniform(300, 2, 9, 9, 9), 80).value(), {300, 2}},
      {"bmp 99x1", testing::bmp_declaring(99, 1, 1), {99, 1}},
      {"bmp top-down", testing::bmp_declaring(5, -3, 3), {5, 3}},
      {"bmp bit fields", testing::bitfield_bmp(99, 1, 0xFF0000, 0xFF00, 0xFF, 0x00102030), {99, 1}},
  };
  for (const auto& file : files) {
    const auto decoded = decode_image(file.file);
    ASSERT_TRUE(decoded.ok()) << file.name << ": " << decoded.error_text();
    EXPECT_EQ(text_of({decoded->width, decoded->height}), text_of(file.size)) << file.name;
  }
  const auto jpeg = decode_image(encode_jpeg(uniform(16, 16, 200, 100, 50), 95).value());
  ASSERT_TRUE(jpeg.ok()) << jpeg.error_text();
  EXPECT_NEAR(jpeg->pixels[0], 200, 4);
  EXPECT_NEAR(jpeg->pixels[1], 100, 4);
  EXPECT_NEAR(jpeg->pixels[2], 50, 4);
  EXPECT_EQ(jpeg->pixels[3], 0xFF);
}

TEST(ImageLimitsTest, MalformedFilesAreRefusedWithoutEndingTheProcess) {
  const struct {
    const char* name;
    Bytes file;
  } broken[] = {
      {"bmp masks wider than a byte", testing::bitfield_bmp(99, 1, 0xFFFF0000, 0xFF00, 0xFF, 0x12345678)},
      {"bmp equal masks", testing::bitfield_bmp(99, 1, 0xFF, 0xFF, 0xFF, 0)},
      {"bmp without its pixels", testing::bmp_declaring(99, 1, 0)},
      {"jpeg cut after its header",
       [] {
         Bytes jpeg = testing::jpeg_declaring(8, 8);
         jpeg.resize(jpeg.size() / 2);
         return jpeg;
       }()},
      {"png cut in its header",
       [] {
         Bytes png = testing::png_declaring(4, 4);
         png.resize(20);
         return png;
       }()},
  };
  for (const auto& file : broken) {
    const auto decoded = decode_image(file.file);
    // Decoders may recover a truncated picture; what matters is an answer, never an abort.
    if (decoded.ok()) {
      EXPECT_EQ(decoded->pixels.size(), std::size_t{decoded->width} * decoded->height * 4) << file.name;
    } else {
      EXPECT_FALSE(decoded.error_text().empty()) << file.name;
    }
  }
}

}  // namespace
}  // namespace tavrelo::platform
