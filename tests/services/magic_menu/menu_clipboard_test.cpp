#include "services/magic_menu/menu_clipboard.h"

#include <gtest/gtest.h>

#include "platform/image_codec.h"
#include "platform/sim/sim_desktop.h"
#include "support/sim_platform.h"
#include "support/temp_dir.h"
#include "utils/base64.h"

namespace tavrelo::magic_menu {
namespace {

// A 3 x 2 PNG whose base64 form ends in padding.
std::vector<std::uint8_t> png_with_padded_base64() {
  platform::RgbaImage image{3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 0x80)};
  auto png = platform::encode_png(image);
  EXPECT_TRUE(png.ok());
  std::vector<std::uint8_t> bytes = *png;
  while (bytes.size() % 3 == 0) bytes.push_back(0);  // bytes after the image's end change nothing
  return bytes;
}

class MenuClipboardTest : public ::testing::Test {
 protected:
  // The image on the clipboard as its bitmap header tells it: width and height.
  std::optional<std::pair<std::int32_t, std::int32_t>> clipboard_image_size() {
    auto session = platform_->clipboard().open(0);
    if (!session.ok()) return std::nullopt;
    const auto dib = (*session)->get(platform::clipboard_format::kDib);
    (*session)->close();
    if (!dib || dib->size() < 12) return std::nullopt;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::memcpy(&width, dib->data() + 4, 4);
    std::memcpy(&height, dib->data() + 8, 4);
    return std::pair{width, height};
  }

  tavrelo::testing::TempDir temp_;
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  std::unique_ptr<platform::Platform> platform_ = tavrelo::testing::make_sim_platform(temp_, clock_);
  platform::sim::SimDesktop* desktop_ = platform_->sim();
};

TEST_F(MenuClipboardTest, AValidImageDataValueIsCopiedWithItsCompanionText) {
  const std::string base64 = base64_encode(png_with_padded_base64());
  EXPECT_TRUE(
      copy_image_data_to_clipboard(platform_->clipboard(), "data:image/png;base64," + base64, "caption")
          .ok());
  EXPECT_EQ(clipboard_image_size(), (std::pair<std::int32_t, std::int32_t>{3, 2}));
  EXPECT_EQ(desktop_->clipboard_text(), "caption");

  // Bare base64 without a companion text: the image alone.
  ASSERT_TRUE(desktop_->set_clipboard_text("old").ok());
  EXPECT_TRUE(copy_image_data_to_clipboard(platform_->clipboard(), base64, std::nullopt).ok());
  EXPECT_EQ(clipboard_image_size(), (std::pair<std::int32_t, std::int32_t>{3, 2}));
  EXPECT_EQ(desktop_->clipboard_text(), std::nullopt);
}

TEST_F(MenuClipboardTest, WhatIsNotStrictBase64OrNotAnImageLeavesTheClipboardAsItWas) {
  std::string base64 = base64_encode(png_with_padded_base64());
  ASSERT_EQ(base64.back(), '=');
  const std::string unpadded = base64.substr(0, base64.find('='));
  const std::string text = "hello, this is plain text and no picture at all";
  const std::string cases[] = {
      "data:image/png;base64,@@not base64@@",
      "data:image/png;base64," + unpadded,  // padding is required
      "data:image/png;base64," + base64 + "\n", "data:text/plain;base64," + base64_encode(text), "",
  };
  for (const std::string& value : cases) {
    SCOPED_TRACE(value.substr(0, 40));
    ASSERT_TRUE(desktop_->set_clipboard_text("kept").ok());
    EXPECT_FALSE(copy_image_data_to_clipboard(platform_->clipboard(), value, "caption").ok());
    EXPECT_EQ(desktop_->clipboard_text(), "kept");
    EXPECT_EQ(clipboard_image_size(), std::nullopt);
  }
}

TEST(EvaluateMenuTextTest, TheEvaluatedTextOrTheRawTextWhenEvaluationFails) {
  std::optional<std::string> input_error;
  variable::TemplateServices services;
  services.resolve_input_variables = [&](std::string_view text) -> Result<std::string> {
    if (input_error) return Error(*input_error);
    std::string resolved(text);
    resolved.replace(resolved.find("#{input:Name}"), 13, "Ann");
    return resolved;
  };
  services.read_clipboard_text = [] { return std::optional<std::string>("clip"); };
  const variable::TemplateEvaluator evaluator(services);

  EXPECT_EQ(evaluate_menu_text("Dear #{input:Name}, #{clipboard}", evaluator), "Dear Ann, clip");
  input_error = "Input variable session was cancelled";
  EXPECT_EQ(evaluate_menu_text("Dear #{input:Name}, #{clipboard}", evaluator),
            "Dear #{input:Name}, #{clipboard}");
}

}  // namespace
}  // namespace tavrelo::magic_menu
