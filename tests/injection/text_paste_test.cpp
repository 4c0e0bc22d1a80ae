#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "clipboard/capture/clipboard_payloads.h"
#include "database/runtime_settings.h"
#include "injection/text_injection.h"
#include "paste_fixture.h"
#include "platform/clipboard_access.h"
#include "platform/clipboard_formats.h"

namespace tavrelo::clipboard::tests {
namespace {

const platform::RgbaImage kDot{1, 1, {10, 20, 30, 255}};

class TextPaste : public PasteFixture {
 protected:
  void SetUp() override { notepad_ = start("notepad.exe"); }
  void TearDown() override { database::runtime_settings().reset(); }

  std::uint32_t sequence() { return platform_->clipboard().sequence_number(); }

  platform::sim::AppInfo notepad_;
};

TEST_F(TextPaste, PastesAndPutsThePreviousTextBackAfterTheRestoreDelay) {
  ASSERT_TRUE(desktop_->set_clipboard_text("previous").ok());
  injector_->inject_text("expanded \xE2\x9C\xA8 text");

  EXPECT_EQ(text_of(notepad_), "expanded \xE2\x9C\xA8 text");
  // The injection ends with its paste chord; the restore delay is not on its path.
  EXPECT_EQ(waits(), (std::vector<milliseconds>{milliseconds(15), milliseconds(10), milliseconds(5),
                                                milliseconds(5), milliseconds(5)}));
  EXPECT_FALSE(injection_active().load());
  EXPECT_EQ(desktop_->clipboard_text(), "expanded \xE2\x9C\xA8 text")
      << "the pasted text stays until the delay ends";
  EXPECT_TRUE(is_own_clipboard_write(sequence())) << "the monitor must not record the pasted text";

  restore_clock_->advance(milliseconds(299));
  EXPECT_TRUE(restored_after(milliseconds(1), "previous"));
  EXPECT_TRUE(is_own_clipboard_write(sequence())) << "nor the restored one again";
}

TEST_F(TextPaste, RestoreDelayFollowsTheSetting) {
  database::runtime_settings().clipboard_restore_delay_ms = 40;
  ASSERT_TRUE(desktop_->set_clipboard_text("previous").ok());
  injector_->inject_text("x");
  EXPECT_TRUE(restored_after(milliseconds(40), "previous"));
}

TEST_F(TextPaste, PastesWithinTheDelayPutTheUserTextBackOnceAfterTheLast) {
  ASSERT_TRUE(desktop_->set_clipboard_text("the user's").ok());
  injector_->inject_text("first ");
  restore_clock_->advance(milliseconds(200));
  injector_->inject_text("second");
  const std::uint32_t pasted = sequence();
  EXPECT_EQ(desktop_->clipboard_text(), "second");

  restore_clock_->advance(milliseconds(200));  // the first paste's restore would be due now
  EXPECT_TRUE(restored_after(milliseconds(100), "the user's")) << "never our own \"first \"";
  EXPECT_EQ(sequence(), pasted + 1) << "one restore write";
  EXPECT_EQ(text_of(notepad_), "first second");
}

TEST_F(TextPaste, ACopyTheUserMakesDuringTheDelayIsKept) {
  ASSERT_TRUE(desktop_->set_clipboard_text("old").ok());
  injector_->inject_text("one");
  ASSERT_TRUE(desktop_->set_clipboard_text("copied in between").ok());
  restore_clock_->advance(milliseconds(300));

  // The next paste keeps the user's copy, not the older content.
  injector_->inject_text("two");
  EXPECT_TRUE(restored_after(milliseconds(300), "copied in between"));

  injector_->inject_text("three");
  ASSERT_TRUE(desktop_->set_clipboard_text("copied again").ok());
  restore_clock_->advance(milliseconds(300));
  injector_.reset();  // a restore still pending would run now
  EXPECT_EQ(desktop_->clipboard_text(), "copied again");
  EXPECT_EQ(text_of(notepad_), "onetwothree");
}

// An earlier paste's restore that comes due while the next paste is under way would hold the
// clipboard just as the application reads that paste; it waits until the paste is through.
TEST_F(TextPaste, AnEarlierRestoreWaitsWhileTheNextPasteIsUnderWay) {
  ASSERT_TRUE(desktop_->set_clipboard_text("old").ok());
  injector_->inject_text("one");
  desktop_->lock_clipboard(1);  // the next paste's first write is refused and retried after a wait
  std::optional<std::string> during_paste;
  during_wait = [&](milliseconds) {
    if (during_paste) return;
    restore_clock_->advance(milliseconds(300));
    std::this_thread::sleep_for(milliseconds(50));  // time for the restore thread to act
    during_paste = desktop_->clipboard_text();
  };
  injector_->inject_text("two");
  EXPECT_EQ(during_paste, "one") << "the first paste's restore ran in the middle of the second paste";
  EXPECT_EQ(text_of(notepad_), "onetwo");
  EXPECT_TRUE(restored_after(milliseconds(300), "old"));
}

TEST_F(TextPaste, ShutdownPutsAPendingRestoreBackAtOnce) {
  ASSERT_TRUE(desktop_->set_clipboard_text("previous").ok());
  injector_->inject_text("x");
  injector_.reset();
  EXPECT_EQ(desktop_->clipboard_text(), "previous");
}

TEST_F(TextPaste, AnImageAloneIsNotRestoredByTextInjection) {
  ASSERT_TRUE(platform::write_clipboard_image(platform_->clipboard(), kDot).ok());
  injector_->inject_text("typed");
  EXPECT_EQ(text_of(notepad_), "typed");
  injector_.reset();
  EXPECT_EQ(desktop_->clipboard_text(), "typed");
}

TEST_F(TextPaste, LockedClipboardFallsBackToTypingAndLeavesTheClipboardAlone) {
  ASSERT_TRUE(desktop_->set_clipboard_text("previous").ok());
  desktop_->lock_clipboard(5);  // the save and all four writes
  injector_->inject_text("a\U0001F600\nb");

  EXPECT_EQ(text_of(notepad_), "a\U0001F600\nb");
  EXPECT_EQ(desktop_->clipboard_text(), "previous");
  EXPECT_TRUE(desktop_->paste_log(notepad_.window).empty()) << "nothing was pasted";
  const auto all = waits();
  ASSERT_GE(all.size(), 4u);
  EXPECT_EQ(
      std::vector<milliseconds>(all.begin(), all.begin() + 4),
      (std::vector<milliseconds>{milliseconds(15), milliseconds(30), milliseconds(60), milliseconds(120)}));
  EXPECT_FALSE(injection_active().load());
}

TEST_F(TextPaste, ClipboardFreedDuringTheRetriesStillPastes) {
  ASSERT_TRUE(desktop_->set_clipboard_text("previous").ok());
  desktop_->lock_clipboard(3);  // the save and two writes
  injector_->inject_text("pasted");
  EXPECT_EQ(text_of(notepad_), "pasted");
  EXPECT_EQ(desktop_->paste_log(notepad_.window).size(), 1u);
  // The save failed, so there is nothing to put back.
  injector_.reset();
  EXPECT_EQ(desktop_->clipboard_text(), "pasted");
}

TEST_F(TextPaste, HtmlIsPastedAsHtmlFormatOnlyAndTheImageWinsTheRestore) {
  ASSERT_TRUE(desktop_
                  ->set_clipboard_content(
                      {{platform::clipboard_format::kUnicodeText, platform::encode_unicode_text("previous")},
                       {platform::clipboard_format::kDibV5, platform::encode_dib_v5(kDot)}})
                  .ok());
  injector_->inject_html("\n  <b>bold</b> move \n");

  EXPECT_EQ(text_of(notepad_), "bold move");
  {
    auto session = platform_->clipboard().open(0);
    ASSERT_TRUE(session.ok());
    const auto format = platform_->clipboard().register_format(platform::clipboard_format::kHtmlName);
    const auto html = (*session)->get(*format);
    ASSERT_TRUE(html);
    std::string expected = build_cf_html("<b>bold</b> move");
    expected.push_back('\0');
    EXPECT_EQ(std::string(html->begin(), html->end()), expected);
    EXPECT_FALSE((*session)->get(platform::clipboard_format::kUnicodeText))
        << "no plain text beside the HTML";
  }
  EXPECT_FALSE(injection_active().load());

  restore_clock_->advance(milliseconds(300));
  EXPECT_TRUE(eventually(
      [&] { return platform::read_clipboard_image(platform_->clipboard()).value_or({}) == kDot; }));
  EXPECT_FALSE(desktop_->clipboard_text()) << "only the image is restored";
}

TEST_F(TextPaste, WhiteSpaceHtmlDoesNothingAtAll) {
  ASSERT_TRUE(desktop_->set_clipboard_text("previous").ok());
  bool raised = false;
  during_wait = [&](milliseconds) { raised = raised || injection_active().load(); };
  injector_->inject_html(" \n\t\xE2\x80\x83");
  EXPECT_TRUE(waits().empty());
  EXPECT_FALSE(raised);
  EXPECT_TRUE(desktop_->injection_calls().empty());
  EXPECT_EQ(desktop_->clipboard_text(), "previous");
}

TEST_F(TextPaste, HtmlWithTheClipboardHeldElsewhereSendsNothing) {
  ASSERT_TRUE(desktop_->set_clipboard_text("previous").ok());
  desktop_->lock_clipboard(3);  // the text and image saves, then the open for the HTML
  injector_->inject_html("<i>x</i>");
  EXPECT_TRUE(desktop_->injection_calls().empty());
  EXPECT_EQ(text_of(notepad_), "");
  EXPECT_EQ(desktop_->clipboard_text(), "previous");
  EXPECT_FALSE(injection_active().load());
}

TEST_F(TextPaste, ClipboardReadRetriesFiveTimesThenGivesNone) {
  KeySender keys(platform_->injection(), platform_->keyboard(), wait_clock_);
  EXPECT_FALSE(read_clipboard_text_with_retry(platform_->clipboard(), keys.clock()));
  EXPECT_EQ(waits(), std::vector<milliseconds>(4, milliseconds(25)));

  ASSERT_TRUE(desktop_->set_clipboard_text("now").ok());
  desktop_->lock_clipboard(2);
  EXPECT_EQ(read_clipboard_text_with_retry(platform_->clipboard(), keys.clock()), "now");
}

class CaretPlacement : public PasteFixture {};

TEST_F(CaretPlacement, TextAutomationMovesTheCaretWithoutArrowKeys) {
  const auto editor = start("editor.exe");
  injector_->inject_text_with_caret("hello world", -6);
  EXPECT_EQ(text_of(editor), "hello world");
  EXPECT_EQ(desktop_->app_caret(editor.window), 5u);
  for (const auto& record : desktop_->injection_log(editor.window))
    EXPECT_NE(record.record.vk, platform::vk::kLeft);
}

TEST_F(CaretPlacement, WithoutTextAutomationArrowKeysMoveTheCaret) {
  const auto editor = start("plain.exe", false, false);
  injector_->inject_text_with_caret("hello", -3);
  EXPECT_EQ(desktop_->app_caret(editor.window), 2u);
  injector_->inject_text_with_caret("!", 1);
  EXPECT_EQ(text_of(editor), "he!llo");
  EXPECT_EQ(desktop_->app_caret(editor.window), 4u);
}

TEST_F(CaretPlacement, TerminalsAreNeverAskedThroughTextAutomation) {
  // A terminal by name whose window would answer text automation: arrow keys all the same.
  const auto terminal = start("alacritty.exe", false, true);
  injector_->inject_text_with_caret("ls -la", -3);
  EXPECT_EQ(desktop_->app_caret(terminal.window), 3u);
  int lefts = 0;
  for (const auto& record : desktop_->injection_log(terminal.window))
    lefts += record.record.vk == platform::vk::kLeft && !record.record.key_up();
  EXPECT_EQ(lefts, 3);
  EXPECT_TRUE(injector_->move_caret_by_automation(0)) << "offset 0 needs no move";
}

}  // namespace
}  // namespace tavrelo::clipboard::tests
