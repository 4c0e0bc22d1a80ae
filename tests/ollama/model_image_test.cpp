#include "ollama/model_image.h"

#include <gtest/gtest.h>

#include "platform/image_codec.h"
#include "utils/base64.h"

namespace tavrelo::ollama {
namespace {

platform::RgbaImage gradient(std::uint32_t width, std::uint32_t height) {
  platform::RgbaImage image{width, height, {}};
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x)
      image.pixels.insert(image.pixels.end(),
                          {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0x80, 0xFF});
  return image;
}

std::string png_base64(std::uint32_t width, std::uint32_t height) {
  return base64_encode(platform::encode_png(gradient(width, height)).value());
}

struct Decoded {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool jpeg = false;
};

Decoded decode(const std::string& prepared) {
  const auto bytes = base64_decode(prepared).value();
  const auto image = platform::decode_image(bytes).value();
  return {image.width, image.height,
          bytes.size() > 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF};
}

TEST(PrepareImageForModelTest, FitsLargeImagesInto1024SquareAsJpegAndKeepsSmallOnesTheirSize) {
  struct Case {
    std::uint32_t width, height, expected_width, expected_height;
  };
  const Case cases[] = {
      {3000, 1000, 1024, 341},                         // wide: aspect ratio kept
      {1000, 3000, 341, 1024},                         // tall
      {2048, 2048, 1024, 1024}, {1025, 10, 1024, 10},  // one side just over
      {800, 600, 800, 600},                            // within: re-encoded only
      {1024, 1024, 1024, 1024}, {4000, 2, 1024, 1},    // the short side never vanishes
  };
  for (const Case& c : cases) {
    const auto prepared = prepare_image_for_model(png_base64(c.width, c.height));
    ASSERT_TRUE(prepared.ok()) << c.width << "x" << c.height << ": " << prepared.error_text();
    const Decoded out = decode(*prepared);
    EXPECT_EQ(out.width, c.expected_width) << c.width << "x" << c.height;
    EXPECT_EQ(out.height, c.expected_height) << c.width << "x" << c.height;
    EXPECT_TRUE(out.jpeg) << c.width << "x" << c.height;
  }
}

TEST(PrepareImageForModelTest, DataAddressPrefixesAreRemovedPngFirst) {
  const std::string png = png_base64(4, 3);
  const std::string accepted[] = {
      png,
      "data:image/png;base64," + png,
      "data:image/jpeg;base64," + png,
      "data:image/png;base64,data:image/png;base64," + png,
      "data:image/png;base64,data:image/jpeg;base64,data:image/jpeg;base64," + png,
  };
  for (const auto& input : accepted) {
    const auto prepared = prepare_image_for_model(input);
    ASSERT_TRUE(prepared.ok()) << input.substr(0, 60) << ": " << prepared.error_text();
    EXPECT_EQ(decode(*prepared).width, 4u);
  }
  // The PNG prefix after a JPEG one is not looked for again.
  EXPECT_FALSE(prepare_image_for_model("data:image/jpeg;base64,data:image/png;base64," + png).ok());
}

TEST(PrepareImageForModelTest, BadBase64AndNonImagesFail) {
  const std::string rejected[] = {
      "",
      "not base64!",
      "iVBORw0KGgo",  // unpadded
      base64_encode(std::string_view("plain text, not a picture")),
      "data:image/gif;base64," + png_base64(2, 2),
  };
  for (const auto& input : rejected) {
    const auto prepared = prepare_image_for_model(input);
    ASSERT_FALSE(prepared.ok()) << input;
    EXPECT_FALSE(prepared.error_text().empty()) << input;
  }
}

}  // namespace
}  // namespace tavrelo::ollama
