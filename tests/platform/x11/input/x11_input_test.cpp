#include "platform/x11/x11_input.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/keys.h"
#include "platform/x11/x11_injection.h"
#include "support/xvfb_display.h"
#include "platform/x11/input/server_keymap.h"
#include "platform/x11/input/text_window.h"

namespace tavrelo::platform::x11 {
namespace {

using testing::ScopedKeyMapping;
using testing::server_keymap;
using testing::shared_xvfb_display;
using testing::TextWindow;

// A thread with a message queue and a keyboard (KeyEvent) or mouse (MouseEvent) hook that keeps
// every event it is handed.
template <typename Event>
class HookThreadOf {
 public:
  explicit HookThreadOf(X11Input& input) : input_(input) {
    std::promise<void> installed;
    auto done = installed.get_future();
    thread_ = std::thread([&] {
      auto queue = std::move(input_.messaging().open_queue()).value();
      thread_id_ = queue->thread_id();
      const auto keep = [this](const Event& event) {
        std::lock_guard guard(mutex_);
        events_.push_back(event);
        return HookVerdict::pass;
      };
      if constexpr (std::is_same_v<Event, KeyEvent>)
        hook_ = input_.hooks().install_keyboard_hook(*queue, keep).value_or(0);
      else
        hook_ = input_.hooks().install_mouse_hook(*queue, keep).value_or(0);
      installed.set_value();
      while (queue->get().id != msg::kQuit) {
      }
    });
    done.wait();
  }
  ~HookThreadOf() {
    input_.messaging().post_thread_message(thread_id_, Message{msg::kQuit, 0, 0});
    thread_.join();
  }

  HookHandle hook() const { return hook_; }

  // Polls (up to 10 s) until `count` events matching `pick` arrived; returns those seen.
  template <typename Pick>
  std::vector<Event> wait_for(std::size_t count, Pick pick) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      std::vector<Event> picked;
      {
        std::lock_guard guard(mutex_);
        for (const auto& event : events_)
          if (pick(event)) picked.push_back(event);
      }
      if (picked.size() >= count || std::chrono::steady_clock::now() >= deadline) return picked;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

 private:
  X11Input& input_;
  std::thread thread_;
  ThreadId thread_id_ = 0;
  HookHandle hook_ = 0;
  std::mutex mutex_;
  std::vector<Event> events_;
};
using HookThread = HookThreadOf<KeyEvent>;

class X11InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!shared_xvfb_display().running()) GTEST_SKIP() << "Xvfb is not available";
    auto opened = X11Input::open(shared_xvfb_display().name(), std::make_shared<RealClock>());
    ASSERT_TRUE(opened.ok()) << opened.error_text();
    input_ = std::move(opened).value();
  }

  std::unique_ptr<X11Input> input_;
};

TEST(X11InputLostServer, HooksReportRemovedAndCannotReturnWithoutAServer) {
  std::unique_ptr<X11Input> input;
  std::unique_ptr<HookThread> hooks;
  {
    // Once it has ended, no other server may answer on its number, or reinstalling would succeed.
    const auto doomed = testing::XvfbDisplay::on_unshared_number();
    if (!doomed) GTEST_SKIP() << "Xvfb is not available";
    auto opened = X11Input::open(doomed->name(), std::make_shared<RealClock>());
    ASSERT_TRUE(opened.ok()) << opened.error_text();
    input = std::move(opened).value();
    hooks = std::make_unique<HookThread>(*input);
    ASSERT_TRUE(input->hooks().is_installed(hooks->hook()));
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (input->hooks().is_installed(hooks->hook()) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(input->hooks().is_installed(hooks->hook()));
  // Reinstalling tries to record again, and says why it cannot.
  auto queue = std::move(input->messaging().open_queue()).value();
  const auto again =
      input->hooks().install_keyboard_hook(*queue, [](const KeyEvent&) { return HookVerdict::pass; });
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error_text().rfind("Cannot open X display :", 0), 0u) << again.error_text();
  // The rest of the input side keeps answering without a server.
  const InputRecord record = InputRecord::key(vk::letter('A'), false);
  EXPECT_EQ(input->injection().send_input(std::span(&record, 1)), 0u);
  EXPECT_EQ(input->keyboard().key_state(vk::kShift), 0);
  queue.reset();
  hooks.reset();
  input.reset();
}

TEST(X11InputOpen, NamesTheDisplayItCannotReach) {
  auto opened = X11Input::open(":4097", std::make_shared<RealClock>());
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error_text(), "Cannot open X display :4097");
}

TEST_F(X11InputTest, KeysTypedByAnotherClientReachTheHookAsUserKeys) {
  struct Case {
    const char* xdotool_key;
    VirtualKey vk;
    std::uint16_t scan;
    bool extended;
  };
  const Case cases[] = {
      {"a", vk::letter('A'), 0x1E, false},
      {"Right", vk::kRight, 0x4D, true},
      {"F5", vk::function_key(5), 0x3F, false},
      {"slash", vk::kOemSlash, 0x35, false},
  };
  HookThread hooks(*input_);
  ASSERT_NE(hooks.hook(), 0u);
  for (const auto& test : cases) {
    SCOPED_TRACE(test.xdotool_key);
    ASSERT_EQ(std::system((std::string("xdotool key ") + test.xdotool_key).c_str()), 0);
    const auto events = hooks.wait_for(2, [&](const KeyEvent& event) { return event.vk == test.vk; });
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].message, msg::kKeyDown);
    EXPECT_EQ(events[1].message, msg::kKeyUp);
    for (const auto& event : events) {
      EXPECT_EQ(event.scan, test.scan);
      EXPECT_EQ(event.extended(), test.extended);
      EXPECT_FALSE(event.injected());
    }
  }
  EXPECT_TRUE(input_->hooks().is_installed(hooks.hook()));
}

TEST_F(X11InputTest, ButtonsAndWheelReachTheMouseHook) {
  HookThreadOf<MouseEvent> hooks(*input_);
  ASSERT_NE(hooks.hook(), 0u);
  ASSERT_EQ(std::system("xdotool mousemove 40 30 click 1 click 3 click 4 click 5"), 0);
  const auto events =
      hooks.wait_for(6, [](const MouseEvent& event) { return event.message != msg::kMouseMove; });
  ASSERT_EQ(events.size(), 6u);
  const std::uint32_t expected[] = {msg::kLeftButtonDown, msg::kLeftButtonUp, msg::kRightButtonDown,
                                    msg::kRightButtonUp,  msg::kMouseWheel,   msg::kMouseWheel};
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].message, expected[i]);
    EXPECT_EQ(events[i].position, (Point{40, 30}));
  }
  EXPECT_EQ(events[4].wheel_delta, 120);
  EXPECT_EQ(events[5].wheel_delta, -120);
}

TEST_F(X11InputTest, KeysWhileAltIsHeldAreSystemKeys) {
  HookThread hooks(*input_);
  ASSERT_EQ(std::system("xdotool keydown alt keydown f keyup f keyup alt"), 0);
  const auto events = hooks.wait_for(2, [](const KeyEvent& event) { return event.vk == vk::letter('F'); });
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].message, msg::kSysKeyDown);
  EXPECT_EQ(events[1].message, msg::kSysKeyUp);
  EXPECT_NE(events[0].flags & key_flag::kAltDown, 0u);
}

TEST_F(X11InputTest, InjectedKeysReachTheHookFlaggedWithTheirMarkerAndTheApplication) {
  TextWindow window;
  ASSERT_TRUE(window.ready());
  HookThread hooks(*input_);
  constexpr std::uint64_t kMarker = 0x5441'5652'0001ull;
  std::vector<InputRecord> records{
      InputRecord::key(vk::letter('B'), false), InputRecord::key(vk::letter('B'), true),
      InputRecord::key(vk::kShift, false),      InputRecord::key(vk::digit(1), false),
      InputRecord::key(vk::digit(1), true),     InputRecord::key(vk::kShift, true)};
  for (auto& record : records) record.extra_info = kMarker;
  EXPECT_EQ(input_->injection().send_input(records), records.size());
  EXPECT_EQ(window.wait_for_text("b!"), "b!");
  const auto events = hooks.wait_for(records.size(), [](const KeyEvent&) { return true; });
  ASSERT_EQ(events.size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].vk, records[i].vk);
    EXPECT_EQ(events[i].is_down(), !records[i].key_up());
    EXPECT_TRUE(events[i].injected());
    EXPECT_EQ(events[i].extra_info, kMarker);
  }
  // A key typed by someone else right after is not taken for ours.
  ASSERT_EQ(std::system("xdotool key b"), 0);
  const auto all_b = hooks.wait_for(4, [](const KeyEvent& event) { return event.vk == vk::letter('B'); });
  ASSERT_EQ(all_b.size(), 4u);
  EXPECT_FALSE(all_b[2].injected());
  EXPECT_EQ(all_b[2].extra_info, 0u);
}

TEST_F(X11InputTest, UnicodeTextArrivesAsTypedAndTheKeymapIsRestored) {
  TextWindow window;
  ASSERT_TRUE(window.ready());
  const auto keymap_before = server_keymap();
  ASSERT_FALSE(keymap_before.empty());
  {
    HookThread hooks(*input_);
    const std::u16string text = u"Hi Привет 👋";
    std::vector<InputRecord> records;
    for (char16_t unit : text) {
      records.push_back(InputRecord::unicode_unit(unit, false));
      records.push_back(InputRecord::unicode_unit(unit, true));
    }
    // Down and up of a surrogate pair travel together, as the program's injector sends them.
    const std::size_t pair_at = records.size() - 4;
    std::swap(records[pair_at + 1], records[pair_at + 2]);
    EXPECT_EQ(input_->injection().send_input(records), records.size());
    EXPECT_EQ(window.wait_for_text("Hi Привет 👋"), "Hi Привет 👋");
    // The hooks see the program's packets only, never the Shift or the remapped key behind them.
    const auto events = hooks.wait_for(records.size(), [](const KeyEvent&) { return true; });
    ASSERT_EQ(events.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(events[i].vk, vk::kPacket);
      EXPECT_EQ(events[i].scan, records[i].scan);
      EXPECT_TRUE(events[i].injected());
    }
  }
  input_.reset();
  EXPECT_EQ(server_keymap(), keymap_before);
}

std::vector<InputRecord> typed(std::u16string_view text) {
  std::vector<InputRecord> records;
  for (char16_t unit : text) {
    records.push_back(InputRecord::unicode_unit(unit, false));
    records.push_back(InputRecord::unicode_unit(unit, true));
  }
  return records;
}

TEST_F(X11InputTest, TextComesOutAsGivenWhileCapsLockIsOn) {
  TextWindow window;
  ASSERT_TRUE(window.ready());
  ASSERT_EQ(std::system("xdotool key Caps_Lock"), 0);
  const auto records = typed(u"aB!");
  input_->injection().send_input(records);
  const std::string seen = window.wait_for_text("aB!");
  ASSERT_EQ(std::system("xdotool key Caps_Lock"), 0);
  EXPECT_EQ(seen, "aB!");
}

TEST(X11InputRemaps, AreUndoneOnceIdleWithoutFurtherInput) {
  if (!shared_xvfb_display().running()) GTEST_SKIP() << "Xvfb is not available";
  auto clock = std::make_shared<ManualClock>();
  auto input = std::move(X11Input::open(shared_xvfb_display().name(), clock)).value();
  TextWindow window;
  ASSERT_TRUE(window.ready());
  const auto keymap_before = server_keymap();
  input->injection().send_input(typed(u"Ж"));
  ASSERT_EQ(window.wait_for_text("Ж"), "Ж");
  EXPECT_NE(server_keymap(), keymap_before);
  clock->advance(X11Injection::kRemapHold + std::chrono::seconds(1));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (server_keymap() != keymap_before && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(server_keymap(), keymap_before);
}

TEST_F(X11InputTest, TranslatesKeysWithShiftAndCapsLock) {
  struct Case {
    VirtualKey vk;
    bool shift;
    bool caps;
    int count;
    std::u16string text;
  };
  const Case cases[] = {
      {vk::letter('A'), false, false, 1, u"a"}, {vk::letter('A'), true, false, 1, u"A"},
      {vk::letter('A'), false, true, 1, u"A"},  {vk::letter('A'), true, true, 1, u"a"},
      {vk::digit(1), true, false, 1, u"!"},     {vk::digit(1), false, true, 1, u"1"},
      {vk::kOemQuote, true, false, 1, u"\""},   {vk::kOemBackslash, false, false, 1, u"\\"},
      {vk::kEnter, false, false, 1, u"\r"},     {vk::kLeft, false, false, 0, u""},
      {vk::kPacket, false, false, 1, u"Ж"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.vk);
    KeyStateTable state{};
    if (test.shift) state[vk::kShift] = 0x80;
    if (test.caps) state[vk::kCapsLock] = 0x01;
    const std::uint16_t scan = test.vk == vk::kPacket ? u'Ж' : 0;
    const auto translation = input_->keyboard().to_unicode(test.vk, scan, state, layout::kUnitedStates);
    EXPECT_EQ(translation.count, test.count);
    EXPECT_EQ(translation.text, test.text);
  }
  KeyStateTable ctrl{};
  ctrl[vk::kLeftControl] = 0x80;
  EXPECT_EQ(input_->keyboard().to_unicode(vk::letter('C'), 0, ctrl, layout::kUnitedStates).text, u"\x03");
}

TEST_F(X11InputTest, FindsTheKeyOfACharacterAndTheLayout) {
  auto& keyboard = input_->keyboard();
  EXPECT_EQ(keyboard.layout_of_thread(0), layout::kUnitedStates);
  struct Case {
    char32_t ch;
    VirtualKey vk;
    bool shift;
  };
  const Case cases[] = {{U'a', vk::letter('A'), false},
                        {U'A', vk::letter('A'), true},
                        {U'?', vk::kOemSlash, true},
                        {U'7', vk::digit(7), false},
                        {U' ', vk::kSpace, false}};
  for (const auto& test : cases) {
    SCOPED_TRACE(static_cast<std::uint32_t>(test.ch));
    const auto combo = keyboard.key_for_char(test.ch, layout::kUnitedStates);
    ASSERT_TRUE(combo.has_value());
    EXPECT_EQ(combo->vk, test.vk);
    EXPECT_EQ(combo->shift, test.shift);
  }
  EXPECT_FALSE(keyboard.key_for_char(U'Ж', layout::kUnitedStates).has_value());
  EXPECT_EQ(keyboard.scan_code(vk::letter('Q'), layout::kUnitedStates), 0x10);
  EXPECT_EQ(keyboard.scan_code(vk::kDelete, layout::kUnitedStates), 0x53);
}

TEST_F(X11InputTest, FollowsAGroupSwitchToAnotherLayout) {
  auto& keyboard = input_->keyboard();
  ASSERT_FALSE(keyboard.key_for_char(U'ж', layout::kUnitedStates).has_value());
  {
    testing::ScopedServerLayouts russian("pc+us+ru:2+inet(evdev)", 1);
    if (!russian.applied()) GTEST_SKIP() << "the server cannot load a two-layout keymap";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!keyboard.key_for_char(U'ж', 0) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto combo = keyboard.key_for_char(U'ж', 0);
    ASSERT_TRUE(combo.has_value());
    EXPECT_EQ(combo->vk, vk::kOemSemicolon);
    EXPECT_NE(keyboard.layout_of_thread(0), layout::kUnitedStates);
    // Keys without a Latin letter keep their US virtual key; the text is the layout's.
    EXPECT_EQ(keyboard.to_unicode(vk::kOemSemicolon, 0, KeyStateTable{}, 0).text, u"ж");
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (keyboard.key_for_char(U'ж', 0) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(keyboard.layout_of_thread(0), layout::kUnitedStates);
  EXPECT_EQ(keyboard.key_for_char(U'a', 0)->vk, vk::letter('A'));
}

TEST_F(X11InputTest, ReportsKeysHeldAtTheServer) {
  auto& keyboard = input_->keyboard();
  EXPECT_GE(keyboard.key_state(vk::kShift), 0);
  ASSERT_EQ(std::system("xdotool keydown Shift_L"), 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (keyboard.async_key_state(vk::kShift) >= 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_LT(keyboard.async_key_state(vk::kShift), 0);
  EXPECT_LT(keyboard.key_state(vk::kLeftShift), 0);
  EXPECT_GE(keyboard.key_state(vk::kRightShift), 0);
  ASSERT_EQ(std::system("xdotool keyup Shift_L"), 0);

  // A toggle reads as toggled, not as held, once its key is up again.
  EXPECT_EQ(keyboard.key_state(vk::kCapsLock) & 1, 0);
  ASSERT_EQ(std::system("xdotool key Caps_Lock"), 0);
  const auto caps_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((keyboard.key_state(vk::kCapsLock) & 1) == 0 && std::chrono::steady_clock::now() < caps_deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const auto caps = keyboard.key_state(vk::kCapsLock);
  ASSERT_EQ(std::system("xdotool key Caps_Lock"), 0);
  EXPECT_EQ(caps, 1);
}

TEST_F(X11InputTest, DeadKeyGivesItsAccentThenComposesTheNextLetter) {
  KeyTranslation accent, letter, after;
  {
    ScopedKeyMapping dead_quote("apostrophe", {"dead_acute", "quotedbl"});
    ASSERT_TRUE(dead_quote.applied());
    auto& keyboard = input_->keyboard();
    const KeyStateTable plain{};
    accent = keyboard.to_unicode(vk::kOemQuote, 0, plain, layout::kUnitedStates);
    letter = keyboard.to_unicode(vk::letter('E'), 0, plain, layout::kUnitedStates);
    after = keyboard.to_unicode(vk::letter('E'), 0, plain, layout::kUnitedStates);
  }
  EXPECT_EQ(accent.count, -1);
  EXPECT_EQ(accent.text, u"\u00B4");
  if (letter.text == u"\u00B4e") GTEST_SKIP() << "no compose table for this locale or C";
  EXPECT_EQ(letter.count, 1);
  EXPECT_EQ(letter.text, u"é");
  EXPECT_EQ(after.text, u"e");
}

}  // namespace
}  // namespace tavrelo::platform::x11
