#include <gtest/gtest.h>

#include <thread>

#include "hook_thread.h"
#include "platform/clipboard_access.h"
#include "platform/clipboard_formats.h"
#include "platform/image_codec.h"
#include "platform/sim_fixture.h"
#include "platform/unicode.h"

namespace tavrelo::platform::tests {
namespace {

class InjectionTest : public SimFixture {
 protected:
  void SetUp() override { app_ = start_app("notepad.exe"); }

  void send(std::vector<InputRecord> records) {
    platform_->injection().send_input(records);
    desktop_->settle();
  }

  static std::vector<InputRecord> tap(VirtualKey key, bool extended = false) {
    return {InputRecord::key(key, false, extended), InputRecord::key(key, true, extended)};
  }

  static std::vector<InputRecord> chord(VirtualKey modifier, VirtualKey key) {
    return {InputRecord::key(modifier, false), InputRecord::key(key, false), InputRecord::key(key, true),
            InputRecord::key(modifier, true)};
  }

  static std::vector<InputRecord> unicode_text(std::u16string_view text) {
    std::vector<InputRecord> records;
    for (char16_t unit : text) {
      records.push_back(InputRecord::unicode_unit(unit, false));
      records.push_back(InputRecord::unicode_unit(unit, true));
    }
    return records;
  }

  std::string text() { return desktop_->app_text(app_.window); }

  sim::AppInfo app_;
};

TEST_F(InjectionTest, UnicodeRecordsTypeTextAndASurrogatePairBecomesOneCharacter) {
  send(unicode_text(u"a😀b"));
  EXPECT_EQ(text(), "a😀b");
  send(tap(vk::kBackspace));
  send(tap(vk::kBackspace));
  EXPECT_EQ(text(), "a") << "the emoji is one character for Backspace";
  // A high surrogate without its low half does not pass as text.
  send(unicode_text(std::u16string{0xD83D, u'x'}));
  EXPECT_EQ(text(), "a\uFFFDx");
}

TEST_F(InjectionTest, EditingKeysActOnTheTextBox) {
  send(unicode_text(u"ab"));
  send(tap(vk::kEnter));
  send(tap(vk::kTab));
  send(unicode_text(u"cd"));
  send(tap(vk::kLeft, true));
  send(tap(vk::kDelete, true));
  send(tap(vk::kHome, true));
  send(unicode_text(u">"));
  EXPECT_EQ(text(), "ab\n>\tc");
  send(chord(vk::kLeftControl, vk::letter('A')));
  send(tap(vk::kBackspace));
  EXPECT_EQ(text(), "");
}

TEST_F(InjectionTest, OneCallOf256RecordsIsOneBatchThatTheApplicationReceivesInOrder) {
  std::vector<InputRecord> records;
  for (int i = 0; i < 128; ++i) {
    const auto key = static_cast<VirtualKey>(vk::kA + i % 26);
    records.push_back(InputRecord::key(key, false));
    records.push_back(InputRecord::key(key, true));
  }
  EXPECT_EQ(platform_->injection().send_input(records), 256u);
  desktop_->type_text("!");  // the user's key waits behind the whole batch
  const std::string typed = text();
  ASSERT_EQ(typed.size(), 129u);
  EXPECT_EQ(typed.substr(0, 3), "abc");
  EXPECT_EQ(typed.back(), '!');
  const auto calls = desktop_->injection_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], records);
  const auto log = desktop_->injection_log(app_.window);
  ASSERT_EQ(log.size(), 256u);
  EXPECT_EQ(log[255].call, 1u);
  EXPECT_EQ(log[255].record, records[255]);
}

TEST_F(InjectionTest, ALongRunKeepsTheNewestCallsAndRecordsUnderTheirOwnNumbers) {
  // Calls of two records each: one more than the application's log keeps records for.
  const std::size_t calls = sim::kKeptInjectedRecords / 2 + 1;
  static_assert(sim::kKeptInjectedRecords / 2 + 1 > sim::kKeptInjectionCalls);
  for (std::size_t i = 0; i < calls; ++i) platform_->injection().send_input(tap(vk::kLeftShift));
  desktop_->settle();
  EXPECT_EQ(desktop_->injection_call_count(), calls);
  EXPECT_EQ(desktop_->injection_calls().size(), sim::kKeptInjectionCalls);
  const auto now = std::chrono::milliseconds(0);
  EXPECT_FALSE(desktop_->wait_for_injection_call(calls - sim::kKeptInjectionCalls, now)) << "dropped";
  EXPECT_TRUE(desktop_->wait_for_injection_call(calls - sim::kKeptInjectionCalls + 1, now));
  const auto log = desktop_->injection_log(app_.window);
  ASSERT_EQ(log.size(), sim::kKeptInjectedRecords);
  EXPECT_EQ(log.front().call, 2u) << "the first call's two records were dropped";
  EXPECT_EQ(log.back().call, calls);
}

TEST_F(InjectionTest, InjectedAndUserKeysKeepTheirOrder) {
  desktop_->type_text("a");
  platform_->injection().send_input(unicode_text(u"b"));
  desktop_->type_text("c");
  platform_->injection().send_input(unicode_text(u"d"));
  desktop_->settle();
  EXPECT_EQ(text(), "abcd");
  EXPECT_EQ(desktop_->injection_log(app_.window).size(), 4u) << "only injected records are logged";
}

TEST_F(InjectionTest, ShiftArrowsSelectAndCtrlCCopiesTheSelection) {
  auto queue = platform_->messaging().open_queue();
  ASSERT_TRUE(platform_->clipboard().add_format_listener(**queue).ok());
  send(unicode_text(u"line one\nline two"));
  std::vector<InputRecord> select{InputRecord::key(vk::kShift, false)};
  for (int i = 0; i < 3; ++i) {
    select.push_back(InputRecord::key(vk::kLeft, false, true));
    select.push_back(InputRecord::key(vk::kLeft, true, true));
  }
  select.push_back(InputRecord::key(vk::kUp, false, true));
  select.push_back(InputRecord::key(vk::kUp, true, true));
  select.push_back(InputRecord::key(vk::kShift, true));
  send(select);
  // From the end, three characters left and one line up: the anchor stays at the end.
  EXPECT_EQ(desktop_->app_selection(app_.window), "one\nline two");
  const auto sequence = platform_->clipboard().sequence_number();
  send(chord(vk::kControl, vk::letter('C')));
  EXPECT_EQ(read_clipboard_text(platform_->clipboard()).value_or(""), "one\r\nline two")
      << "copies as CRLF lines";
  EXPECT_EQ(platform_->clipboard().owner(), app_.window);
  EXPECT_EQ(platform_->clipboard().sequence_number(), sequence + 1);
  EXPECT_EQ((*queue)->peek(), (Message{msg::kClipboardUpdate, 0, 0}));
  send(chord(vk::kControl, vk::letter('X')));
  EXPECT_EQ(text(), "line ");
}

TEST_F(InjectionTest, CtrlVPastesTheRichestFormatThisApplicationTakes) {
  auto& clipboard = platform_->clipboard();
  const ClipboardFormat html = *clipboard.register_format("HTML Format");
  const std::string fragment = "<b>Fish &amp; chips</b><br>x";
  const std::string header = "Version:0.8\r\nStartHTML:00000097\r\nEndHTML:00000000\r\n";
  std::string payload = header + "StartFragment:00000000\r\nEndFragment:00000000\r\n";
  const std::size_t start = payload.size();
  payload += fragment;
  payload.replace(payload.find("StartFragment:") + 14, 8, std::to_string(100000000 + start).substr(1));
  payload.replace(payload.find("EndFragment:") + 12, 8, std::to_string(100000000 + payload.size()).substr(1));
  const RgbaImage image{3, 2, std::vector<std::uint8_t>(24, 0x7F)};

  struct Case {
    std::map<ClipboardFormat, Bytes> content;
    std::string pasted;
    sim::PasteEvent event;
  };
  const Case cases[] = {
      {{{clipboard_format::kUnicodeText, encode_unicode_text("one\r\ntwo")}},
       "one\ntwo",
       {"text", "7", true}},
      {{{html, Bytes(payload.begin(), payload.end())}},
       "Fish & chips\nx",
       {"html", std::to_string(fragment.size()), true}},
      {{{clipboard_format::kDibV5, encode_dib_v5(image)}}, "\uFFFC", {"image", "3x2", true}},
      {{{clipboard_format::kFileDrop, encode_file_drop({u"C:\\a.txt", u"C:\\b.txt"})}},
       "\uFFFC\uFFFC",
       {"files", "2", true}},
      {{}, "", {"none", "", false}},
  };
  for (const auto& [content, pasted, event] : cases) {
    desktop_->set_app_text(app_.window, "");
    ASSERT_TRUE(desktop_->set_clipboard_content(content).ok());
    send(chord(vk::kLeftControl, vk::letter('V')));
    EXPECT_EQ(text(), pasted) << event.format;
    const auto pastes = desktop_->paste_log(app_.window);
    ASSERT_FALSE(pastes.empty());
    EXPECT_EQ(pastes.back().to_json(), event.to_json());
  }
}

TEST_F(InjectionTest, ATerminalPastesTextButNotImagesOrFiles) {
  sim::AppSetup setup;
  setup.exe_name = "WindowsTerminal.exe";
  setup.terminal = true;
  const auto terminal = desktop_->create_app(setup);
  ASSERT_TRUE(write_clipboard_image(platform_->clipboard(), RgbaImage{1, 1, {1, 2, 3, 255}}).ok());
  send(chord(vk::kLeftControl, vk::letter('V')));
  EXPECT_EQ(desktop_->app_text(terminal.window), "");
  EXPECT_FALSE(desktop_->paste_log(terminal.window).back().accepted);
  ASSERT_TRUE(write_clipboard_text(platform_->clipboard(), "ls").ok());
  send(chord(vk::kLeftControl, vk::letter('V')));
  EXPECT_EQ(desktop_->app_text(terminal.window), "ls");
}

TEST_F(InjectionTest, APasteWhileAnotherProgramHoldsTheClipboardPastesNothing) {
  ASSERT_TRUE(desktop_->set_clipboard_text("x").ok());
  auto held = platform_->clipboard().open(0);
  ASSERT_TRUE(held.ok());
  send(chord(vk::kLeftControl, vk::letter('V')));
  EXPECT_EQ(text(), "");
  EXPECT_EQ(desktop_->paste_log(app_.window).back().to_json(),
            (sim::PasteEvent{"none", "clipboard unavailable", false}.to_json()));
}

TEST_F(InjectionTest, RecordsGoToTheApplicationInFrontWhenEachIsProcessed) {
  const auto other = start_app("code.exe");
  send(unicode_text(u"x"));
  desktop_->focus(app_.window);
  send(unicode_text(u"y"));
  EXPECT_EQ(desktop_->app_text(other.window), "x");
  EXPECT_EQ(text(), "y");
}

TEST_F(InjectionTest, AUserTypesOneKeyPerIntervalOfTheClock) {
  std::thread user([&] { desktop_->type_text("abc", std::chrono::milliseconds(40)); });
  const auto wait_for_text = [&](const std::string& expected) {
    for (int spin = 0; spin < 10000 && text() != expected; ++spin)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    return text();
  };
  EXPECT_EQ(wait_for_text("a"), "a");
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(text(), "a") << "the next key waits for the clock";
  clock_->advance(std::chrono::milliseconds(40));
  EXPECT_EQ(wait_for_text("ab"), "ab");
  clock_->advance(std::chrono::milliseconds(40));
  EXPECT_EQ(wait_for_text("abc"), "abc");
  clock_->advance(std::chrono::milliseconds(40));
  user.join();
}

}  // namespace
}  // namespace tavrelo::platform::tests
