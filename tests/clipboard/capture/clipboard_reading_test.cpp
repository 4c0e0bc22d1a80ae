#include "clipboard/capture/clipboard_reading.h"

#include <gtest/gtest.h>

namespace tavrelo::clipboard {
namespace {

std::optional<std::string> fragment_of(const std::string& payload) {
  return parse_html_fragment({reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()});
}

TEST(HtmlFragmentTest, OffsetsMarkTheFragment) {
  const std::string fixed = "Version:0.9\r\nStartFragment:0000000063\r\nEndFragment:0000000072\r\n";
  ASSERT_EQ(fixed.size(), 63u);
  EXPECT_EQ(fragment_of(fixed + "<b>hi</b> tail"), "<b>hi</b>");
  // The data ends at its first NUL byte: an end offset past it is out of range.
  EXPECT_EQ(fragment_of(fixed + "<b>hi</b" + std::string(1, '\0') + "> tail"), std::nullopt);
}

TEST(HtmlFragmentTest, BrokenHeadersGiveNoFragment) {
  const std::string body = "<p>some html body</p>";
  const std::pair<const char*, std::string> cases[] = {
      {"end beyond data", "StartFragment:10\nEndFragment:9999\n" + body},
      {"end before start", "StartFragment:40\nEndFragment:30\n" + body},
      {"start at the end", "StartFragment:53\nEndFragment:53\n" + body},
      {"not a number", "StartFragment:ten\nEndFragment:40\n" + body},
      {"no end line", "StartFragment:10\n" + body},
      {"blank fragment", "StartFragment:32\nEndFragment:35\n   " + body},
  };
  for (const auto& [name, payload] : cases) EXPECT_EQ(fragment_of(payload), std::nullopt) << name;
}

TEST(PngBase64Test, RefusesPixelsThatDoNotFitTheSize) {
  EXPECT_TRUE(png_base64({1, 1, {1, 2, 3, 4}}).has_value());
  EXPECT_FALSE(png_base64({2, 1, {1, 2, 3, 4}}).has_value());
  EXPECT_FALSE(png_base64({0, 0, {}}).has_value());
}

}  // namespace
}  // namespace tavrelo::clipboard
