#include "platform/clipboard_formats.h"

#include <gtest/gtest.h>

#include "platform/image_codec.h"
#include "platform/unicode.h"

namespace tavrelo::platform {
namespace {

TEST(ClipboardFormatsTest, UnicodeTextIsUtf16WithATerminatingZeroAndStopsThere) {
  EXPECT_EQ(encode_unicode_text("A😀"), (Bytes{'A', 0, 0x3D, 0xD8, 0x00, 0xDE, 0, 0}));
  EXPECT_EQ(decode_unicode_text(Bytes{'h', 0, 'i', 0, 0, 0, 'x', 0}), u"hi");
  EXPECT_EQ(decode_unicode_text(Bytes{'h', 0, 'i'}), u"h") << "an odd last byte is not a unit";
}

TEST(ClipboardFormatsTest, VersionFiveBitmapsRoundTripAndStoreRowsBottomUp) {
  const RgbaImage image{2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
  const Bytes dib = encode_dib_v5(image);
  ASSERT_EQ(dib.size(), 124u + 16u);
  EXPECT_EQ(dib[0], 124);
  EXPECT_EQ(dib[14], 32) << "bits per pixel";
  // The first stored row is the image's last row, as blue, green, red, alpha.
  EXPECT_EQ((Bytes{dib.begin() + 124, dib.begin() + 128}), (Bytes{11, 10, 9, 12}));
  const auto decoded = decode_dib(dib);
  ASSERT_TRUE(decoded.ok()) << decoded.error_text();
  EXPECT_EQ(*decoded, image);
}

TEST(ClipboardFormatsTest, A24BitBitmapWithPaddedRowsDecodesAsOpaqueRgba) {
  // 3 x 2 pixels, rows of 9 bytes padded to 12, bottom row first.
  Bytes dib(40 + 24, 0);
  dib[0] = 40;
  dib[4] = 3;
  dib[8] = 2;
  dib[12] = 1;
  dib[14] = 24;
  for (int x = 0; x < 3; ++x) {
    dib[40 + x * 3] = 0xB0;           // bottom row: blue
    dib[40 + 12 + x * 3 + 2] = 0xF0;  // top row: red
  }
  const auto image = decode_dib(dib);
  ASSERT_TRUE(image.ok()) << image.error_text();
  EXPECT_EQ(image->width, 3u);
  EXPECT_EQ(image->height, 2u);
  EXPECT_EQ((Bytes{image->pixels.begin(), image->pixels.begin() + 4}), (Bytes{0xF0, 0, 0, 0xFF}));
  EXPECT_EQ((Bytes{image->pixels.begin() + 12, image->pixels.begin() + 16}), (Bytes{0, 0, 0xB0, 0xFF}));
  dib.resize(40 + 20);
  EXPECT_FALSE(decode_dib(dib).ok()) << "truncated pixels";
}

TEST(ClipboardFormatsTest, FileDropListsHaveTheirHeaderAndDoubleZeroEnd) {
  const Bytes drop = encode_file_drop({u"C:\\a"});
  const Bytes expected{20, 0, 0, 0, 0,   0, 0,   0, 0,    0, 0,   0, 0, 0, 0, 0,
                       1,  0, 0, 0, 'C', 0, ':', 0, '\\', 0, 'a', 0, 0, 0, 0, 0};
  EXPECT_EQ(drop, expected);
  const auto paths = decode_file_drop(encode_file_drop({u"C:\\one.txt", u"D:\\två.png"}));
  ASSERT_TRUE(paths.ok());
  EXPECT_EQ(*paths, (std::vector<std::u16string>{u"C:\\one.txt", u"D:\\två.png"}));
  EXPECT_FALSE(decode_file_drop(Bytes(drop.begin(), drop.end() - 2)).ok()) << "missing final zero";
}

TEST(ClipboardFormatsTest, PngRoundTripsAndGarbageIsRefused) {
  const RgbaImage image{1, 2, {10, 20, 30, 40, 50, 60, 70, 80}};
  const auto png = encode_png(image);
  ASSERT_TRUE(png.ok());
  EXPECT_EQ((Bytes{png->begin(), png->begin() + 4}), (Bytes{0x89, 'P', 'N', 'G'}));
  EXPECT_EQ(decode_image(*png).value_or(RgbaImage{}), image);
  EXPECT_FALSE(decode_image(Bytes{1, 2, 3}).ok());
  EXPECT_FALSE(encode_png(RgbaImage{2, 2, {1}}).ok());
}

TEST(UnicodeTest, ConversionsReplaceWhatIsNotValid) {
  EXPECT_EQ(utf8_to_utf16("a€😀"), (std::u16string{u'a', 0x20AC, 0xD83D, 0xDE00}));
  EXPECT_EQ(utf16_to_utf8(std::u16string{u'a', 0xD800, u'b'}), "a\uFFFDb");
  EXPECT_EQ(utf16_to_utf8(std::u16string{0xDE00}), "\uFFFD");
  EXPECT_EQ(utf8_to_utf32("\xC3"), U"\uFFFD");
  EXPECT_EQ(utf8_to_utf32("\xC0\xAF"), U"\uFFFD\uFFFD") << "overlong forms are refused";
  EXPECT_EQ(utf8_to_utf32("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD") << "encoded surrogates are refused";
  EXPECT_EQ(utf32_to_utf8(U"ß😀"), "ß😀");
}

}  // namespace
}  // namespace tavrelo::platform
