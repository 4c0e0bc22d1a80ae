#include "keyboard/key_processor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "keyboard/hook_messages.h"
#include "keyboard/keyboard_fixture.h"
#include "keyboard/own_windows.h"

namespace tavrelo::keyboard::tests {
namespace {

using platform::PasswordVerdict;
using platform::sim::AppSetup;
namespace vk = platform::vk;

class KeyProcessorTest : public KeyboardFixture {};

TEST_F(KeyProcessorTest, TypedCharactersFillTheBufferAndEachAdditionIsHandedOn) {
  start();
  const auto app = start_app("notepad.exe");
  desktop_->type_text("abc");
  EXPECT_EQ(buffer(), "abc");
  EXPECT_EQ(snapshots(), (std::vector<std::string>{"a", "ab", "abc"}));
  desktop_->press_key(vk::kBackspace);
  EXPECT_EQ(buffer(), "ab");
  EXPECT_EQ(snapshots().size(), 3u);  // Backspace hands nothing on
  EXPECT_EQ(desktop_->app_text(app.window), "ab");
  EXPECT_EQ(keystrokes(), 4);
}

// The matcher's wake is a system call: the hook thread's loop makes it once the procedure has
// returned, never the procedure itself.
TEST_F(KeyProcessorTest, TheMatcherIsWokenFromTheHookThreadsLoop) {
  snapshots_ask_for_wake_ = true;
  start();
  start_app("notepad.exe");
  desktop_->type_text("abc");
  for (int waited = 0; wake_threads().empty() && waited < 2000; ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const auto threads = wake_threads();
  ASSERT_FALSE(threads.empty());
  EXPECT_LE(threads.size(), 4u) << "at most one per key, and the one a hook thread makes as it starts";
  for (platform::ThreadId thread : threads) EXPECT_EQ(thread, state_->hook_thread_id->get());
}

// Driven by hand on this thread, which plays the hook thread: keys before the loop runs share
// one wake message, the loop's wake lets the next key ask again, and with no hook thread to ask
// the procedure wakes at once rather than never.
TEST_F(KeyProcessorTest, KeysBeforeTheLoopRunsShareOneWakeAndWithoutAHookThreadItIsImmediate) {
  start_app("notepad.exe");
  auto hook_queue = platform_->messaging().open_queue().value();
  auto state = std::make_shared<KeyboardState>();
  int wakes = 0;
  KeyProcessor processor(
      state, {platform_->windows(), platform_->keyboard(), platform_->automation(), platform_->messaging()},
      TriggerHandOff{[](const BufferSnapshot&) { return true; }, [&wakes] { ++wakes; }}, {},
      allow_secure_input_, focused_own_windows());
  platform::KeyEvent key;
  key.vk = vk::letter('A');
  auto drain = [&] {
    std::vector<std::uint32_t> ids;
    while (const auto message = hook_queue->peek()) ids.push_back(message->id);
    return ids;
  };

  processor.on_key(key);
  EXPECT_EQ(wakes, 1) << "no hook thread: woken at once";

  state->hook_thread_id->set(hook_queue->thread_id());
  processor.on_key(key);
  processor.on_key(key);
  EXPECT_EQ(wakes, 1);
  EXPECT_EQ(drain(), std::vector<std::uint32_t>{kWakeTriggerWorker});
  processor.run_deferred_wake();
  EXPECT_EQ(wakes, 2);
  processor.on_key(key);
  EXPECT_EQ(drain(), std::vector<std::uint32_t>{kWakeTriggerWorker});
}

TEST_F(KeyProcessorTest, ShiftTypesCapitalsWhileCtrlChordsEmptyTheBuffer) {
  start();
  start_app("notepad.exe");
  desktop_->type_text("xA");
  EXPECT_EQ(buffer(), "xA");
  desktop_->press_chord(platform::sim::Chord{{vk::kControl}, vk::letter('A')});
  EXPECT_EQ(buffer(), "");
  EXPECT_EQ(snapshots().back(), "xA");
}

TEST_F(KeyProcessorTest, ADeadKeyCountsAsAKeystrokeButAddsNothing) {
  start();
  start_app("notepad.exe", [](AppSetup& s) { s.layout = platform::layout::kUnitedStatesInternational; });
  desktop_->press_key(vk::kOemQuote);
  EXPECT_EQ(keystrokes(), 1);
  EXPECT_EQ(buffer(), "");
  EXPECT_TRUE(snapshots().empty());
}

// What the focused field lets into the buffer; the keys always reach the application.
TEST_F(KeyProcessorTest, PasswordFieldsOwnWindowsAndUndeterminedBrowsersAddNothing) {
  struct Case {
    const char* name;
    const char* exe;
    void (*tweak)(AppSetup&);
    bool allow_secure_input;
    const char* expected;
  };
  const Case cases[] = {
      {"plain field", "notepad.exe", nullptr, false, "abc"},
      {"password field", "notepad.exe", [](AppSetup& s) { s.password = PasswordVerdict::password; }, false,
       ""},
      {"password field allowed", "notepad.exe", [](AppSetup& s) { s.password = PasswordVerdict::password; },
       true, "abc"},
      {"undetermined browser", "firefox.exe",
       [](AppSetup& s) {
         s.password = PasswordVerdict::undetermined;
         s.focus_class.reset();
       },
       false, ""},
      {"undetermined other app", "notepad.exe",
       [](AppSetup& s) {
         s.password = PasswordVerdict::undetermined;
         s.focus_class.reset();
       },
       false, "abc"},
      {"undetermined password edit", "notepad.exe",
       [](AppSetup& s) {
         s.password = PasswordVerdict::undetermined;
         s.focus_class = u"EDIT";
         s.password_style = true;
       },
       false, ""},
      {"own window", "tavrelo.exe", [](AppSetup& s) { s.own_process = true; }, false, ""},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    allow_secure_input_ = c.allow_secure_input;
    const auto app = start_app(c.exe, c.tweak);
    desktop_->type_text("abc");
    EXPECT_EQ(buffer(), c.expected);
    EXPECT_EQ(desktop_->app_text(app.window), "abc");
    (void)state_->typed_buffer->take();
  }
}

TEST_F(KeyProcessorTest, SwitchingWindowsEmptiesTheBufferBeforeTheFirstKeyThere) {
  start();
  const auto first = start_app("notepad.exe");
  desktop_->type_text("one");
  start_app("wordpad.exe");
  desktop_->type_text("x");
  EXPECT_EQ(buffer(), "x");
  desktop_->focus(first.window);
  desktop_->type_text("y");
  EXPECT_EQ(buffer(), "y");
}

TEST_F(KeyProcessorTest, AClickEmptiesTheBufferOnlyWhileExpansionIsOn) {
  start();
  start_app("notepad.exe");
  desktop_->type_text("abc");
  desktop_->click();
  EXPECT_EQ(buffer(), "");
  EXPECT_EQ(pointer_events(), 1);

  desktop_->type_text("def");
  state_->expander_enabled->store(false);
  desktop_->click();
  desktop_->type_text("g");
  EXPECT_EQ(buffer(), "def");
  EXPECT_EQ(pointer_events(), 1);
}

TEST_F(KeyProcessorTest, EnterKeepsADiscardedSentenceOfSixteenBytesWithASpace) {
  start();
  start_app("notepad.exe");
  desktop_->type_text("  see you at the gym  ");
  desktop_->press_key(vk::kEnter);
  desktop_->type_text("short text");
  desktop_->press_key(vk::kEnter);
  desktop_->type_text("twentyoneletterswords");
  desktop_->press_key(vk::kTab);
  EXPECT_EQ(stored_texts(), (std::vector<std::string>{"see you at the gym"}));
  EXPECT_EQ(buffer(), "");
}

// Text the program types itself (an insertion into a terminal) is not the user's typing: it ends
// the typed text and is not matched, so a keyword at its end does not expand again. Keys another
// program sends are typing as ever.
TEST_F(KeyProcessorTest, TheProgramsOwnKeysEndTheTypedTextAndAreNotTyping) {
  start();
  const auto app = start_app("notepad.exe");
  const auto send = [&](std::string_view text, std::uint64_t mark) {
    std::vector<platform::InputRecord> records;
    for (char ch : text) {
      for (bool up : {false, true}) {
        auto record = platform::InputRecord::unicode_unit(static_cast<char16_t>(ch), up);
        record.extra_info = mark;
        records.push_back(record);
      }
    }
    platform_->injection().send_input(records);
    desktop_->settle();
  };
  desktop_->type_text("see you at the gym ");
  const auto handed_on = snapshots().size();
  send("see ;sig", platform::kOwnInputMark);
  EXPECT_EQ(buffer(), "");
  EXPECT_EQ(snapshots().size(), handed_on);
  EXPECT_EQ(stored_texts(), (std::vector<std::string>{"see you at the gym"}));
  EXPECT_EQ(desktop_->app_text(app.window), "see you at the gym see ;sig");

  send("ab", 0);
  EXPECT_EQ(buffer(), "ab");
}

TEST_F(KeyProcessorTest, EscapeRaisesTheAiCancelFlagAlsoWhileTheListenerIsDisarmed) {
  start();
  start_app("notepad.exe");
  ai_injection_cancel().store(false);
  state_->listener_active->store(false);
  desktop_->press_key(vk::kEscape);
  EXPECT_TRUE(ai_injection_cancel().load());
  ai_injection_cancel().store(false);
}

TEST_F(KeyProcessorTest, KeysPressedDuringAnExpansionReachTheApplicationAfterItInOrder) {
  start();
  const auto app = start_app("notepad.exe");
  desktop_->type_text("sig");
  const auto typed_ahead = state_->typed_buffer->claim(last_snapshot());
  ASSERT_TRUE(typed_ahead.has_value());
  desktop_->type_text(" Ok");
  EXPECT_EQ(desktop_->app_text(app.window), "sig");  // held back

  platform_->injection().send_input(std::vector<platform::InputRecord>{
      platform::InputRecord::key(vk::kBackspace, false), platform::InputRecord::key(vk::kBackspace, true)});
  listener_->ensure_keyboard_listener("");
  desktop_->settle();
  EXPECT_EQ(desktop_->app_text(app.window), "si Ok");
  EXPECT_EQ(buffer(), " Ok");
  desktop_->type_text("!");
  EXPECT_EQ(desktop_->app_text(app.window), "si Ok!");
}

// A keyword begun in another window while an expansion ends: its first keys are held and
// replayed, the rest typed normally, and the whole keyword is matched there.
TEST_F(KeyProcessorTest, AKeywordBegunInAnotherWindowDuringAnExpansionIsWholeThere) {
  start();
  start_app("notepad.exe");
  desktop_->type_text("sig");
  ASSERT_TRUE(state_->typed_buffer->claim(last_snapshot()).has_value());
  const auto other = start_app("wordpad.exe");
  desktop_->type_text("dea");
  listener_->ensure_keyboard_listener("");
  desktop_->settle();
  desktop_->type_text("rform");
  EXPECT_EQ(desktop_->app_text(other.window), "dearform");
  EXPECT_EQ(buffer(), "dearform");
  EXPECT_EQ(last_snapshot().text, "dearform");
}

// The input form an expansion waits on is this program's window: what the user types there
// reaches it at once and is not replayed into the application afterwards.
TEST_F(KeyProcessorTest, KeysTypedIntoAnOwnWindowDuringAnExpansionAreNotHeld) {
  start();
  const auto app = start_app("notepad.exe");
  desktop_->type_text("sig");
  ASSERT_TRUE(state_->typed_buffer->claim(last_snapshot()).has_value());
  const auto form = start_app("tavrelo.exe", [](AppSetup& s) { s.own_process = true; });
  desktop_->type_text("Bob");
  EXPECT_EQ(desktop_->app_text(form.window), "Bob");

  desktop_->focus(app.window);
  listener_->ensure_keyboard_listener("");
  desktop_->settle();
  EXPECT_EQ(desktop_->app_text(app.window), "sig");
  EXPECT_EQ(buffer(), "");
}

TEST(TypedTextWorthKeeping, NeedsSixteenTrimmedBytesAndASpace) {
  EXPECT_EQ(typed_text_worth_keeping(" hello there again \t"),
            std::optional<std::string>("hello there again"));
  EXPECT_EQ(typed_text_worth_keeping("   short text   "), std::nullopt);
  EXPECT_EQ(typed_text_worth_keeping("twentyoneletterswords"), std::nullopt);
}

}  // namespace
}  // namespace tavrelo::keyboard::tests
