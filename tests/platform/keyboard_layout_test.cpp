#include <gtest/gtest.h>

#include "platform/sim_fixture.h"

namespace tavrelo::platform::tests {
namespace {

class KeyboardLayoutTest : public SimFixture {
 protected:
  KeyTranslation translate(VirtualKey key, std::initializer_list<VirtualKey> held, LayoutId layout,
                           bool caps = false) {
    KeyStateTable state{};
    for (VirtualKey down : held) state[down] = 0x80;
    if (caps) state[vk::kCapsLock] = 0x01;
    return platform_->keyboard().to_unicode(key, 0, state, layout);
  }
};

TEST_F(KeyboardLayoutTest, TranslatesKeysWithTheirModifiers) {
  struct Case {
    VirtualKey key;
    std::initializer_list<VirtualKey> held;
    bool caps;
    int count;
    std::u16string text;
  };
  const Case cases[] = {
      {vk::letter('A'), {}, false, 1, u"a"},
      {vk::letter('A'), {vk::kLeftShift}, false, 1, u"A"},
      {vk::letter('A'), {}, true, 1, u"A"},
      {vk::letter('A'), {vk::kShift}, true, 1, u"a"},
      {vk::digit(2), {vk::kRightShift}, false, 1, u"@"},
      {vk::kOemQuote, {}, false, 1, u"'"},
      {vk::kOemQuote, {vk::kLeftShift}, false, 1, u"\""},
      {vk::kDivide, {}, false, 1, u"/"},
      {vk::kNumpad0 + 7, {}, false, 1, u"7"},
      {vk::kSpace, {}, false, 1, u" "},
      {vk::letter('C'), {vk::kLeftControl}, false, 1, u"\x03"},  // a control character
      {vk::letter('C'), {vk::kLeftControl, vk::kLeftAlt}, false, 0, u""},
      {vk::letter('C'), {vk::kLeftAlt}, false, 1, u"c"},
      {vk::kLeft, {}, false, 0, u""},
      {vk::kF1, {}, false, 0, u""},
      {vk::kEnter, {}, false, 1, u"\r"},
  };
  for (const auto& [key, held, caps, count, text] : cases) {
    const auto translation = translate(key, held, layout::kUnitedStates, caps);
    EXPECT_EQ(translation.count, count) << "key " << key;
    EXPECT_EQ(translation.text, text) << "key " << key;
  }
}

TEST_F(KeyboardLayoutTest, TheInternationalApostropheIsADeadKey) {
  const auto dead = translate(vk::kOemQuote, {}, layout::kUnitedStatesInternational);
  EXPECT_EQ(dead.count, -1);
  EXPECT_EQ(dead.text, u"'");
  EXPECT_EQ(translate(vk::kOemQuote, {vk::kLeftShift}, layout::kUnitedStatesInternational).text, u"\"");
  auto combo = platform_->keyboard().key_for_char(U'\'', layout::kUnitedStatesInternational);
  ASSERT_TRUE(combo);
  EXPECT_TRUE(combo->dead);
  EXPECT_FALSE(platform_->keyboard().key_for_char(U'\'', layout::kUnitedStates)->dead);
  EXPECT_EQ(platform_->keyboard().key_for_char(U'é', layout::kUnitedStates), std::nullopt);
}

TEST_F(KeyboardLayoutTest, AnApplicationComposesTheDeadKeyWithTheNextKey) {
  sim::AppSetup setup;
  setup.exe_name = "word.exe";
  setup.layout = layout::kUnitedStatesInternational;
  const auto app = desktop_->create_app(setup);
  EXPECT_EQ(platform_->keyboard().layout_of_thread(app.thread), layout::kUnitedStatesInternational);
  desktop_->press_key(vk::kOemQuote);
  EXPECT_EQ(desktop_->app_text(app.window), "") << "a dead key waits for the next key";
  desktop_->press_key(vk::letter('E'));
  desktop_->press_key(vk::kOemQuote);
  desktop_->press_key(vk::kSpace);
  desktop_->press_key(vk::kOemQuote);
  desktop_->press_key(vk::letter('T'));
  EXPECT_EQ(desktop_->app_text(app.window), "é''t");
  // Typing text picks the keys that produce it on this layout.
  desktop_->set_app_text(app.window, "");
  desktop_->type_text("café 'n' É");
  EXPECT_EQ(desktop_->app_text(app.window), "café 'n' É");
}

TEST_F(KeyboardLayoutTest, KeyStateFollowsProcessedKeysWithGenericAndSideModifiersTogether) {
  start_app("notepad.exe");
  auto& keyboard = platform_->keyboard();
  desktop_->key_down(vk::kRightControl);
  EXPECT_LT(keyboard.key_state(vk::kRightControl), 0);
  EXPECT_LT(keyboard.key_state(vk::kControl), 0);
  EXPECT_EQ(keyboard.key_state(vk::kLeftControl), 0);
  EXPECT_EQ(static_cast<std::uint8_t>(keyboard.key_state(vk::kControl)), 0x80);
  desktop_->key_up(vk::kRightControl);
  EXPECT_EQ(keyboard.async_key_state(vk::kControl), 0);

  const InputRecord shift_down[] = {InputRecord::key(vk::kShift, false)};
  platform_->injection().send_input(shift_down);
  desktop_->settle();
  EXPECT_LT(keyboard.key_state(vk::kLeftShift), 0) << "the generic code stands for the left key";

  desktop_->press_key(vk::kCapsLock);
  EXPECT_EQ(keyboard.key_state(vk::kCapsLock), 1);
  desktop_->press_key(vk::kCapsLock);
  EXPECT_EQ(keyboard.key_state(vk::kCapsLock), 0);
}

TEST_F(KeyboardLayoutTest, ScanCodesFollowTheKeyboardPositions) {
  auto& keyboard = platform_->keyboard();
  EXPECT_EQ(keyboard.scan_code(vk::letter('Q'), layout::kUnitedStates), 0x10);
  EXPECT_EQ(keyboard.scan_code(vk::letter('A'), layout::kUnitedStates), 0x1E);
  EXPECT_EQ(keyboard.scan_code(vk::letter('M'), layout::kUnitedStates), 0x32);
  EXPECT_EQ(keyboard.scan_code(vk::digit(0), layout::kUnitedStates), 0x0B);
  EXPECT_EQ(keyboard.scan_code(vk::kEnter, layout::kUnitedStates), 0x1C);
}

}  // namespace
}  // namespace tavrelo::platform::tests
