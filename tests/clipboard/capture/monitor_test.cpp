#include <gtest/gtest.h>

#include <map>
#include <string_view>

#include "clipboard/capture/capture_flags.h"
#include "clipboard/capture/own_write.h"
#include "clipboard/capture/silent_write.h"
#include "clipboard/support/monitor_fixture.h"
#include "platform/clipboard_formats.h"
#include "platform/image_codec.h"
#include "platform/keys.h"
#include "utils/base64.h"

namespace tavrelo::clipboard {
namespace {

using tests::MonitorTest;
using namespace std::chrono_literals;
namespace format = platform::clipboard_format;
using Rows = std::vector<std::vector<std::string>>;

const std::string kAppsFolder = "C:\\Program Files\\Apps\\";

void copy_selection(platform::sim::SimDesktop& desktop) {
  desktop.press_chord({{platform::vk::kControl}, platform::vk::letter('A')});
  desktop.press_chord({{platform::vk::kControl}, platform::vk::letter('C')});
}

TEST_F(MonitorTest, CopyInAnAppIsRecordedWithItsSourceAfterTheDebounce) {
  ASSERT_TRUE(monitor_->start().ok());
  ASSERT_TRUE(eventually([&] { return monitor_->event_driven(); }));
  const auto app = start_app("notepad.exe");
  desktop_->set_app_text(app.window, "first line\nsecond line");
  copy_selection(*desktop_);
  await_updates(1);

  advance(kDebounce - 1ms);
  EXPECT_EQ(monitor_->changes_handled(), 0u);
  advance(1ms);
  ASSERT_TRUE(eventually([&] { return monitor_->changes_handled() == 1; }));
  EXPECT_EQ(entries(), (Rows{{"first line\r\nsecond line", "Text", "notepad.exe", kAppsFolder + "notepad.exe",
                              "NULL", "NULL", "0"}}));
  EXPECT_EQ(events_->count(kClipboardUpdatedEvent), 1u);
}

TEST_F(MonitorTest, BurstOfTenChangesIsHandledOnce) {
  ASSERT_TRUE(monitor_->start().ok());
  start_app("notepad.exe");
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(desktop_->set_clipboard_text("version " + std::to_string(i)).ok());
    await_updates(static_cast<std::uint64_t>(i) + 1);
    advance(20ms);
  }
  settle();
  EXPECT_EQ(monitor_->changes_handled(), 1u);
  const auto stored = entries();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0][0], "version 9");
}

TEST_F(MonitorTest, TextWithHtmlIsRichText) {
  ASSERT_TRUE(monitor_->start().ok());
  const auto app = start_app("winword.exe");
  const auto html = *platform_->clipboard().register_format(format::kHtmlName);
  ASSERT_TRUE(desktop_
                  ->set_clipboard_content({{format::kUnicodeText, platform::encode_unicode_text("Bold move")},
                                           {html, html_format("<b>Bold</b> move")}},
                                          app.window)
                  .ok());
  await_updates(1);
  settle();
  EXPECT_EQ(entries(), (Rows{{"Bold move", "RichText", "winword.exe", kAppsFolder + "winword.exe",
                              "<b>Bold</b> move", "NULL", "0"}}));
}

TEST_F(MonitorTest, HtmlWithoutTextIsNotStored) {
  ASSERT_TRUE(monitor_->start().ok());
  start_app("winword.exe");
  const auto html = *platform_->clipboard().register_format(format::kHtmlName);
  ASSERT_TRUE(desktop_->set_clipboard_content({{html, html_format("<b>only html</b>")}}).ok());
  await_updates(1);
  settle();
  EXPECT_TRUE(entries().empty());
}

TEST_F(MonitorTest, ImageIsStoredAsPng) {
  ASSERT_TRUE(monitor_->start().ok());
  start_app("mspaint.exe");
  const platform::RgbaImage image{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
  ASSERT_TRUE(desktop_->set_clipboard_content({{format::kDibV5, platform::encode_dib_v5(image)}}).ok());
  await_updates(1);
  settle();
  const auto stored = entries();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0][0], "[Image copied]");
  EXPECT_EQ(stored[0][1], "Image");
  auto png = base64_decode(stored[0][5]);
  ASSERT_TRUE(png.ok());
  ASSERT_GE(png->size(), 8u);
  EXPECT_EQ(std::string(png->begin() + 1, png->begin() + 4), "PNG");
  EXPECT_EQ(*platform::decode_image(*png), image);
}

TEST_F(MonitorTest, ProgramsOwnWritesAreNotRecordedThoughTheFlagIsDownByTheTimeOfHandling) {
  ASSERT_TRUE(monitor_->start().ok());
  start_app("notepad.exe");
  const int page_drops = caches_->page_cache_drops.load();
  set_clipboard_text_silently(platform_->clipboard(), "expansion result", *runtime_);
  await_updates(1);
  advance(30ms);
  ASSERT_TRUE(eventually([] { return !clipboard_self_write().load(); }));
  advance(kDebounce);
  ASSERT_TRUE(eventually([&] { return monitor_->changes_handled() == 1; }));
  EXPECT_TRUE(entries().empty());
  EXPECT_EQ(caches_->page_cache_drops.load(), page_drops);

  // The next change by another program is recorded again.
  ASSERT_TRUE(desktop_->set_clipboard_text("from the user").ok());
  await_updates(2);
  settle();
  EXPECT_EQ(entries().size(), 1u);
}

// An application pasting our content while the monitor held the clipboard open would paste
// nothing: the monitor knows its own writes by their number alone.
TEST_F(MonitorTest, TheHandlingOfAnOwnWriteLeavesTheClipboardClosed) {
  ASSERT_TRUE(monitor_->start().ok());
  start_app("notepad.exe");
  ASSERT_TRUE(write_own_content(platform_->clipboard(), text_fill("expansion")).written());
  const std::uint64_t after_write = desktop_->clipboard_sessions();
  await_updates(1);
  settle();
  EXPECT_EQ(desktop_->clipboard_sessions(), after_write);
  EXPECT_TRUE(entries().empty());
}

// The flag says an injection is under way, not whose change it is: another program's copy made
// meanwhile is the user's.
TEST_F(MonitorTest, AnotherProgramsCopyDuringAnInjectionIsRecorded) {
  ASSERT_TRUE(monitor_->start().ok());
  start_app("notepad.exe");
  {
    ScopedCaptureFlag injecting(injection_active());
    ASSERT_TRUE(desktop_->set_clipboard_text("copied meanwhile").ok());
    await_updates(1);
    settle();
  }
  ASSERT_EQ(entries().size(), 1u);
  EXPECT_EQ(entries()[0][0], "copied meanwhile");
}

// A run of expansions can write the clipboard more often than the debounce: a copy one of them
// replaced is recorded as soon as that write is heard of, and only once.
TEST_F(MonitorTest, ACopyReplacedByAnOwnWriteIsRecordedWithoutWaitingForTheDebounce) {
  ASSERT_TRUE(monitor_->start().ok());
  start_app("notepad.exe");
  ASSERT_TRUE(desktop_->set_clipboard_text("copied").ok());
  await_updates(1);
  ASSERT_TRUE(write_own_content(platform_->clipboard(), text_fill("expansion")).written());
  ASSERT_TRUE(eventually([&] { return entries().size() == 1; }));
  EXPECT_EQ(entries()[0][0], "copied");
  settle();
  EXPECT_EQ(entries(),
            (Rows{{"copied", "Text", "notepad.exe", kAppsFolder + "notepad.exe", "NULL", "NULL", "0"}}));
}

TEST_F(MonitorTest, AChangeFoundHeldOpenIsReadOnceTheClipboardIsFree) {
  ASSERT_TRUE(monitor_->start().ok());
  start_app("notepad.exe");
  ASSERT_TRUE(desktop_->set_clipboard_text("copied").ok());
  await_updates(1);
  desktop_->lock_clipboard(2);
  const std::uint64_t before = monitor_->changes_handled();
  ASSERT_TRUE(eventually([&] {
    advance(kDebounce);
    return monitor_->changes_handled() > before;
  }));
  ASSERT_EQ(entries().size(), 1u);
  EXPECT_EQ(entries()[0][0], "copied");
}

struct SourceCase {
  const char* name;
  std::string exe;
  std::u16string title;
  bool recorded;
};

class MonitorPolicyTest : public MonitorTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(MonitorPolicyTest, PasswordManagersAndPrivateWindowsAreIgnored) {
  ASSERT_TRUE(monitor_->start().ok());
  const auto app = start_app(GetParam().exe, GetParam().title);
  ASSERT_TRUE(desktop_->set_clipboard_text("an ordinary note", app.window).ok());
  await_updates(1);
  settle();
  EXPECT_EQ(entries().size(), GetParam().recorded ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MonitorPolicyTest,
    ::testing::Values(SourceCase{"bitwarden", "Bitwarden.exe", u"Vault", false},
                      SourceCase{"onepassword", "1Password.exe", u"1Password", false},
                      SourceCase{"chrome_incognito", "chrome.exe", u"Tab - Incognito", false},
                      SourceCase{"chrome_normal", "chrome.exe", u"Tab - Google Chrome", true},
                      SourceCase{"edge_inprivate", "msedge.exe", u"InPrivate - Edge", false},
                      SourceCase{"editor", "notepad.exe", u"Untitled", true}),
    [](const auto& info) { return info.param.name; });

TEST_F(MonitorTest, UserPolicyIgnoresAnApplication) {
  set_preference("app_cleanup_policies", R"([{"appName":"Notepad.exe","action": "ignore"}])");
  ASSERT_TRUE(monitor_->start().ok());
  const auto app = start_app("notepad.exe");
  ASSERT_TRUE(desktop_->set_clipboard_text("note", app.window).ok());
  await_updates(1);
  settle();
  EXPECT_TRUE(entries().empty());
}

TEST_F(MonitorTest, SensitiveCopyIsNeitherStoredNorLogged) {
  ASSERT_TRUE(monitor_->start().ok());
  start_app("notepad.exe");
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(desktop_->set_clipboard_text("password: CorrectHorse42").ok());
  await_updates(1);
  settle();
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(entries().empty());
  EXPECT_NE(
      logged.find("[CLIPBOARD] Sensitive content detected; item rejected from history (content not logged)"),
      std::string::npos);
  EXPECT_EQ(logged.find("CorrectHorse42"), std::string::npos);
  EXPECT_EQ(database_bytes().find("CorrectHorse42"), std::string::npos);
}

TEST_F(MonitorTest, DisabledHistoryStoresNothingButEmptiesThePageCache) {
  set_preference("clipboard_history_enabled", "false");
  ASSERT_TRUE(monitor_->start().ok());
  start_app("notepad.exe");
  const int page_drops = caches_->page_cache_drops.load();
  ASSERT_TRUE(desktop_->set_clipboard_text("note").ok());
  await_updates(1);
  settle();
  EXPECT_TRUE(entries().empty());
  EXPECT_EQ(caches_->page_cache_drops.load(), page_drops + 1);
}

TEST_F(MonitorTest, CopyFromTheProgramsOwnWindowTakesTheForegroundApplication) {
  ASSERT_TRUE(monitor_->start().ok());
  const auto own = start_app("tavrelo.exe", u"Tavrelo", true);
  start_app("excel.exe");
  ASSERT_TRUE(desktop_->set_clipboard_text("cell", own.window).ok());
  await_updates(1);
  settle();
  const auto stored = entries();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0][2], "excel.exe");
}

TEST_F(MonitorTest, WhitespaceOnlyTextIsStoredAsText) {
  ASSERT_TRUE(monitor_->start().ok());
  start_app("notepad.exe");
  ASSERT_TRUE(desktop_->set_clipboard_text("   ").ok());
  await_updates(1);
  settle();
  const auto stored = entries();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0][1], "Text");
}

TEST_F(MonitorTest, ListenerCanBeReRegistered) {
  ASSERT_TRUE(monitor_->start().ok());
  ASSERT_TRUE(eventually([&] { return monitor_->event_driven(); }));
  start_app("notepad.exe");
  ASSERT_TRUE(request_clipboard_reregister(platform_->messaging()));
  // The re-registration pauses 50 ms on the clock; changes are seen again afterwards.
  ASSERT_TRUE(eventually([&] {
    advance(kReregisterPause);
    return monitor_->listener_registrations() == 2;
  }));
  ASSERT_TRUE(desktop_->set_clipboard_text("after recovery").ok());
  await_updates(1);
  settle();
  ASSERT_FALSE(entries().empty());
  EXPECT_EQ(entries().back()[0], "after recovery");
}

class PollingMonitorTest : public MonitorTest {
 protected:
  void SetUp() override {
    MonitorTest::SetUp();
    desktop_->fail_clipboard_listener(1);
    ASSERT_TRUE(monitor_->start().ok());
    start_app("notepad.exe");
  }
  // Waits for a whole cycle that began after this call: one already under way may have read the
  // clipboard before the last change. The poller may not be waiting yet when the clock moves;
  // moving it again is harmless since a cycle that finds the same content stores nothing.
  void cycle() {
    const std::uint64_t before = monitor_->changes_handled();
    ASSERT_TRUE(eventually([&] {
      advance(kPollInterval);
      return monitor_->changes_handled() > before + 1;
    }));
  }
  // As another program would, tries again while a cycle holds the clipboard open.
  void copy(std::map<platform::ClipboardFormat, platform::Bytes> content) {
    ASSERT_TRUE(eventually([&] { return desktop_->set_clipboard_content(content).ok(); }));
  }
  void copy_text(std::string_view text) {
    copy({{format::kUnicodeText, platform::encode_unicode_text(text)}});
  }
};

TEST_F(PollingMonitorTest, StoresOnlyWhatChangedSinceTheLastCycle) {
  EXPECT_FALSE(monitor_->event_driven());
  copy_text("same text");
  cycle();
  cycle();
  EXPECT_EQ(entries().size(), 1u);
  EXPECT_EQ(entries()[0][6], "0");

  const platform::RgbaImage image{1, 1, {1, 2, 3, 255}};
  copy({{format::kDibV5, platform::encode_dib_v5(image)}});
  cycle();
  copy_text("same text");
  cycle();
  const auto stored = entries();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0][6], "1");  // the text came back after the image: stored (bumped) again
  EXPECT_EQ(stored[1][1], "Image");
}

}  // namespace
}  // namespace tavrelo::clipboard
