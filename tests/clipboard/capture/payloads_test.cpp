#include <gtest/gtest.h>

#include <regex>

#include "clipboard/capture/clipboard_payloads.h"
#include "clipboard/editor/temp_files.h"
#include "injection/text_injection.h"

namespace tavrelo::clipboard {
namespace {

std::uint32_t u32_at(const platform::Bytes& bytes, std::size_t offset) {
  return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
         static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

std::uint16_t u16_at(const platform::Bytes& bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

TEST(CfHtml, HeaderOffsetsPointAtDocumentAndFragment) {
  const std::string payload = build_cf_html("<b>hi</b>x");  // 10 bytes
  EXPECT_EQ(payload.substr(0, 97),
            "Version:0.8\r\nStartHTML:00000097\r\nEndHTML:00000171\r\nStartFragment:00000129\r\n"
            "EndFragment:00000139\r\n");
  EXPECT_EQ(payload.size(), 171u);
  EXPECT_EQ(payload.substr(97, 6), "<html>");
  EXPECT_EQ(payload.substr(129, 10), "<b>hi</b>x");
  EXPECT_EQ(payload.substr(139), "<!--EndFragment--></body></html>");
}

TEST(CfHtml, EightByteFragmentAndMultiByteTextCountUtf8Bytes) {
  const std::string eight = build_cf_html("<p>x</p>");
  EXPECT_EQ(eight.size(), 169u);
  EXPECT_NE(eight.find("EndHTML:00000169"), std::string::npos);
  EXPECT_NE(eight.find("EndFragment:00000137"), std::string::npos);

  const std::string accented = build_cf_html("\xC3\xA9\xE2\x82\xAC");  // é€: 2 characters, 5 bytes
  EXPECT_NE(accented.find("EndFragment:00000134"), std::string::npos);
  EXPECT_EQ(accented.substr(129, 5), "\xC3\xA9\xE2\x82\xAC");
}

TEST(FileDrop, HeaderThenUtf16PathAndTwoZeroUnits) {
  const platform::Bytes drop = build_file_drop(u"C:\\a\u00E9.txt");
  ASSERT_EQ(drop.size(), 20u + 2 * (9 + 2));
  const std::vector<std::uint32_t> header = {u32_at(drop, 0), u32_at(drop, 4), u32_at(drop, 8),
                                             u32_at(drop, 12), u32_at(drop, 16)};
  EXPECT_EQ(header, (std::vector<std::uint32_t>{20, 0, 0, 0, 1}));
  EXPECT_EQ(u16_at(drop, 20), u'C');
  EXPECT_EQ(u16_at(drop, 24), u'\\');
  EXPECT_EQ(u16_at(drop, 28), 0x00E9);
  EXPECT_EQ(u16_at(drop, drop.size() - 4), 0);
  EXPECT_EQ(u16_at(drop, drop.size() - 2), 0);
}

platform::RgbaImage three_by_two() {
  // Row 0: red, green, blue; row 1: white, black, half-transparent grey.
  return {
      3, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255, 9, 8, 7, 128}};
}

TEST(Dib24, HeaderFieldsAndBottomUpBgrRowsPaddedToFourBytes) {
  const platform::Bytes dib = build_dib24(three_by_two());
  ASSERT_EQ(dib.size(), 64u);
  EXPECT_EQ(u32_at(dib, 0), 40u);
  EXPECT_EQ(u32_at(dib, 4), 3u);
  EXPECT_EQ(u32_at(dib, 8), 2u);
  EXPECT_EQ(u16_at(dib, 12), 1);
  EXPECT_EQ(u16_at(dib, 14), 24);
  EXPECT_EQ(u32_at(dib, 16), 0u);
  EXPECT_EQ(u32_at(dib, 20), 24u);
  EXPECT_EQ(u32_at(dib, 24), 2835u);
  EXPECT_EQ(u32_at(dib, 28), 2835u);
  EXPECT_EQ(u32_at(dib, 32), 0u);
  EXPECT_EQ(u32_at(dib, 36), 0u);
  // The last source row first: white, black, grey (alpha dropped), three bytes of padding.
  const platform::Bytes first_row(dib.begin() + 40, dib.begin() + 52);
  EXPECT_EQ(first_row, (platform::Bytes{255, 255, 255, 0, 0, 0, 7, 8, 9, 0, 0, 0}));
  const platform::Bytes second_row(dib.begin() + 52, dib.end());
  EXPECT_EQ(second_row, (platform::Bytes{0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0}));
}

TEST(Dib24, ShortPixelBufferGivesABitmapOfItsWholeRows) {
  platform::RgbaImage image = three_by_two();
  image.pixels.resize(12 + 5);  // one whole row and a part of the next
  const platform::Bytes dib = build_dib24(image);
  EXPECT_EQ(dib.size(), 40u + 12);
  EXPECT_EQ(u32_at(dib, 8), 1u);
  EXPECT_EQ(u32_at(dib, 20), 12u);
}

TEST(TempFiles, ImageFileNameTakesAPlainImageTypeAsExtension) {
  const std::vector<std::pair<std::string, std::string>> table = {
      {"data:image/jpeg;base64,AAAA", "jpeg"}, {"data:image/svg+xml;base64,AAAA", "png"},
      {"data:image/;base64,AAAA", "png"},      {"AAAA", "png"},
      {"data:image/webp,AAAA", "png"},  // no ";": the type runs into the data
  };
  for (const auto& [image, extension] : table) {
    const std::string name = temp_image_file_name(image);
    EXPECT_TRUE(std::regex_match(name, std::regex("pasted_[0-9a-f]{32}\\." + extension)))
        << image << " -> " << name;
  }
  EXPECT_NE(temp_image_file_name("x"), temp_image_file_name("x"));
}

TEST(TempFiles, Base64PartIsAfterTheFirstComma) {
  EXPECT_EQ(base64_part("data:image/png;base64,QUJD"), "QUJD");
  EXPECT_EQ(base64_part("QUJD"), "QUJD");
  EXPECT_EQ(base64_part("a,b,c"), "b,c");
}

TEST(TextTrim, RemovesUnicodeWhiteSpaceAtBothEndsOnly) {
  EXPECT_EQ(trim_white_space(" \t\n<b>a b</b>\r\n"), "<b>a b</b>");
  EXPECT_EQ(trim_white_space("\xC2\xA0\xE3\x80\x80x\xE2\x80\xA8"),
            "x");  // NBSP, ideographic space, line sep.
  EXPECT_EQ(trim_white_space("\xC3\xA9"), "\xC3\xA9");
  EXPECT_EQ(trim_white_space(" \xE2\x80\x83 "), "");
}

}  // namespace
}  // namespace tavrelo::clipboard
