#include "platform/x11/clipboard_targets.h"

#include <gtest/gtest.h>

#include "platform/clipboard_formats.h"
#include "platform/image_codec.h"
#include "platform/sim/model/html_text.h"
#include "platform/x11/desktop_tools.h"

namespace tavrelo::platform::x11 {
namespace {

using testing::bytes_of;
using testing::text_of;

RegisteredFormats registered() {
  return {0xC000, 0xC001, {{0xC000, "HTML Format"}, {0xC001, "PNG"}, {0xC002, "application/x-tavrelo"}}};
}

RgbaImage two_by_one() {
  return {2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
}

TEST(ClipboardTargets, HtmlLayoutOffsetsMarkTheFragmentAndConvertBack) {
  for (const std::string html : {"<b>bold</b>", "", "<p>Grüße 👋</p>"}) {
    const std::string layout = layout_from_html(html);
    EXPECT_EQ(sim::html_fragment(layout), html) << html;
    EXPECT_EQ(html_from_layout(layout), html) << html;
  }
  // Plain HTML without the header passes through unchanged.
  EXPECT_EQ(html_from_layout("<i>x</i>"), "<i>x</i>");
}

TEST(ClipboardTargets, FilePathsSurviveTheUriListBothWays) {
  const std::vector<std::u16string> paths{u"/tmp/a b/ü%.txt", u"/home/me/plain"};
  const std::string list = uri_list_from_paths(paths);
  EXPECT_EQ(list, "file:///tmp/a%20b/%C3%BC%25.txt\r\nfile:///home/me/plain\r\n");
  EXPECT_EQ(paths_from_uri_list(list), paths);
  // Comments, other schemes and a host part, as file managers write them.
  EXPECT_EQ(paths_from_uri_list("# copied\nhttp://example.invalid/x\nfile://host/srv/f\n"),
            std::vector<std::u16string>{u"/srv/f"});
}

TEST(ClipboardTargets, TextIsServedUnderEveryTextTargetAndStringIsLatin1) {
  const auto targets =
      export_targets({{clipboard_format::kUnicodeText, encode_unicode_text("né €")}}, registered());
  for (const char* target : {"UTF8_STRING", "text/plain;charset=utf-8", "TEXT", "text/plain"})
    EXPECT_EQ(text_of(targets.at(target)), "né €") << target;
  EXPECT_EQ(targets.at("STRING"), (Bytes{'n', 0xE9, ' ', '?'}));
  EXPECT_FALSE(targets.contains("text/html"));
}

TEST(ClipboardTargets, HtmlPngFilesAndOwnFormatsAreServedUnderTheirTargets) {
  const Bytes png = *encode_png(two_by_one());
  const auto targets = export_targets({{0xC000, bytes_of(layout_from_html("<b>x</b>"))},
                                       {0xC001, png},
                                       {0xC002, {1, 2, 3}},
                                       {clipboard_format::kFileDrop, encode_file_drop({u"/tmp/f"})}},
                                      registered());
  EXPECT_EQ(text_of(targets.at("text/html")), "<b>x</b>");
  EXPECT_EQ(targets.at("image/png"), png);
  EXPECT_EQ(targets.at("application/x-tavrelo"), (Bytes{1, 2, 3}));
  EXPECT_EQ(text_of(targets.at("text/uri-list")), "file:///tmp/f\r\n");
}

TEST(ClipboardTargets, ABitmapAloneIsServedAsPng) {
  for (const ClipboardFormat bitmap : {clipboard_format::kDibV5, clipboard_format::kDib}) {
    const auto targets = export_targets({{bitmap, encode_dib_v5(two_by_one())}}, registered());
    ASSERT_TRUE(targets.contains("image/png")) << bitmap;
    EXPECT_EQ(*decode_image(targets.at("image/png")), two_by_one());
  }
}

TEST(ClipboardTargets, OfferedTargetsBecomeFormats) {
  const auto formats =
      importable_formats({"TARGETS", "STRING", "text/html", "image/png", "text/uri-list"}, registered());
  EXPECT_EQ(formats,
            (std::vector<ClipboardFormat>{clipboard_format::kUnicodeText, clipboard_format::kFileDrop,
                                          clipboard_format::kDibV5, clipboard_format::kDib, 0xC000, 0xC001}));
  EXPECT_TRUE(importable_formats({"TARGETS", "SAVE_TARGETS"}, registered()).empty());
  EXPECT_EQ(import_candidates(clipboard_format::kUnicodeText, registered()).front(), "UTF8_STRING");
}

TEST(ClipboardTargets, ImportedDataTakesTheFormatsLayout) {
  const RegisteredFormats formats = registered();
  EXPECT_EQ(
      decode_unicode_text(*import_target(clipboard_format::kUnicodeText, "STRING", {'n', 0xE9}, formats)),
      u"né");
  EXPECT_EQ(decode_unicode_text(
                *import_target(clipboard_format::kUnicodeText, "UTF8_STRING", bytes_of("né"), formats)),
            u"né");
  // Browsers write text/html in UTF-16 with a byte order mark.
  const Bytes utf16_html{0xFF, 0xFE, '<', 0, 'b', 0, '>', 0, 0xE9, 0};
  EXPECT_EQ(html_from_layout(text_of(*import_target(0xC000, "text/html", utf16_html, formats))), "<b>é");
  const Bytes dib = *import_target(clipboard_format::kDibV5, "image/png", *encode_png(two_by_one()), formats);
  EXPECT_EQ(*decode_dib(dib), two_by_one());
  EXPECT_FALSE(import_target(clipboard_format::kDib, "image/png", bytes_of("not an image"), formats));
  EXPECT_EQ(*decode_file_drop(*import_target(clipboard_format::kFileDrop, "text/uri-list",
                                             bytes_of("file:///tmp/a%20b\n"), formats)),
            std::vector<std::u16string>{u"/tmp/a b"});
}

}  // namespace
}  // namespace tavrelo::platform::x11
