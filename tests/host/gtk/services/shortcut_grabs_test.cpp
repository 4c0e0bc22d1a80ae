#include "host/x11/shortcut_grabs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/gtk/services/heard_events.h"
#include "host/gtk/services/x_test_client.h"
#include "support/xvfb_display.h"

namespace tavrelo::host::x11 {
namespace {

using testing::HeardEvents;
using testing::xdotool;
using testing::XTestClient;

Shortcut chord(std::string_view text) {
  Result<Shortcut> parsed = parse_shortcut(text);
  EXPECT_TRUE(parsed.ok()) << parsed.error_text();
  return parsed.ok() ? *parsed : Shortcut{};
}

// Global shortcuts as the program has them, with their grabs on the test display.
class X11ShortcutGrabsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tavrelo::testing::shared_xvfb_display().running()) << "Xvfb did not start";
    Status connected = grab_global_shortcuts_on_x11(shortcuts_, "");
    ASSERT_TRUE(connected.ok()) << connected.error_text();
    other_.emplace();
    ASSERT_TRUE(other_->connected());
  }

  void TearDown() override { shortcuts_.unregister_all(); }

  GlobalShortcuts::Handler recorder() {
    return [this](const ShortcutEvent& event) {
      heard_.add(event.shortcut.text() + (event.state == ShortcutState::pressed ? " down" : " up"));
    };
  }

  // Whether another application could take every lock variant of the chord right now; it lets
  // go of whatever it took.
  bool free_for_others(KeySym keysym, unsigned state) {
    bool all_free = true;
    for (unsigned locks : {0u, unsigned{LockMask}, unsigned{Mod2Mask}, unsigned{LockMask | Mod2Mask}}) {
      if (other_->grab(keysym, state | locks))
        other_->ungrab(keysym, state | locks);
      else
        all_free = false;
    }
    return all_free;
  }

  GlobalShortcuts shortcuts_;
  HeardEvents heard_;
  std::optional<XTestClient> other_;  // once the display is up
};

TEST_F(X11ShortcutGrabsTest, AChordTypedOnTheKeyboardReachesItsHandlerWithEveryLockKeyState) {
  ASSERT_TRUE(shortcuts_.register_text("Ctrl+Shift+Y", recorder()).ok());
  struct LockCase {
    const char* lock_key;  // toggled on before the chord and off after it; null for none
  };
  for (LockCase lock : {LockCase{nullptr}, LockCase{"Num_Lock"}, LockCase{"Caps_Lock"}}) {
    SCOPED_TRACE(lock.lock_key ? lock.lock_key : "no lock key");
    const std::string toggle_lock = lock.lock_key ? std::string("key ") + lock.lock_key + " " : "";
    ASSERT_TRUE(xdotool(toggle_lock + "key ctrl+shift+y " + toggle_lock));
    EXPECT_EQ(heard_.wait_for(2), (std::vector<std::string>{"Ctrl+Shift+Y down", "Ctrl+Shift+Y up"}));
    heard_.take();
  }
  // The plain key and another modifier set are not the chord.
  ASSERT_TRUE(xdotool("key y ctrl+y ctrl+shift+y"));
  EXPECT_EQ(heard_.wait_for(2), (std::vector<std::string>{"Ctrl+Shift+Y down", "Ctrl+Shift+Y up"}));
}

TEST_F(X11ShortcutGrabsTest, AChordHeldByAnotherApplicationFailsWithTheTakenTextAndLeavesNothingGrabbed) {
  // The other application holds only the NumLock variant: ours must give back what it got.
  ASSERT_TRUE(other_->grab(XK_k, ControlMask | Mod1Mask | Mod2Mask));
  Status registered = shortcuts_.register_text("Ctrl+Alt+K", recorder());
  ASSERT_FALSE(registered.ok());
  EXPECT_EQ(registered.error_text(), "Shortcut Ctrl+Alt+K is already registered");
  EXPECT_FALSE(shortcuts_.is_registered(chord("Ctrl+Alt+K")));
  other_->ungrab(XK_k, ControlMask | Mod1Mask | Mod2Mask);
  EXPECT_TRUE(free_for_others(XK_k, ControlMask | Mod1Mask)) << "a partial grab was kept";

  // Once free, the same chord registers and works.
  ASSERT_TRUE(shortcuts_.register_text("Ctrl+Alt+K", recorder()).ok());
  ASSERT_TRUE(xdotool("key ctrl+alt+k"));
  EXPECT_EQ(heard_.wait_for(2), (std::vector<std::string>{"Ctrl+Alt+K down", "Ctrl+Alt+K up"}));
}

TEST_F(X11ShortcutGrabsTest, UnregisteringAndEndingTheGrabsLetOtherApplicationsTakeTheChords) {
  ASSERT_TRUE(shortcuts_.register_text("Ctrl+Shift+U", recorder()).ok());
  ASSERT_TRUE(shortcuts_.register_text("Super+F9", recorder()).ok());
  EXPECT_FALSE(other_->grab(XK_u, ControlMask | ShiftMask)) << "our grab must hold the chord";
  EXPECT_FALSE(other_->grab(XK_F9, Mod4Mask | LockMask));

  ASSERT_TRUE(shortcuts_.unregister(chord("Ctrl+Shift+U")).ok());
  EXPECT_TRUE(free_for_others(XK_u, ControlMask | ShiftMask));
  EXPECT_FALSE(other_->grab(XK_F9, Mod4Mask)) << "the other chord stays ours";

  shortcuts_.set_grabber(nullptr);  // it held the only reference
  EXPECT_TRUE(free_for_others(XK_F9, Mod4Mask)) << "ending the grabs releases them all";
}

TEST_F(X11ShortcutGrabsTest, AHandlerMayRegisterAnotherChordWhileItRunsOnTheGrabThread) {
  Status inner = Error("not run");
  ASSERT_TRUE(shortcuts_
                  .register_text("Ctrl+Shift+F7",
                                 [this, &inner](const ShortcutEvent& event) {
                                   if (event.state != ShortcutState::pressed) return;
                                   inner = shortcuts_.register_text("Ctrl+Shift+F8", recorder());
                                   heard_.add("registered");
                                 })
                  .ok());
  ASSERT_TRUE(xdotool("key ctrl+shift+F7"));
  ASSERT_EQ(heard_.wait_for(1), std::vector<std::string>{"registered"});
  EXPECT_TRUE(inner.ok()) << inner.error_text();
  heard_.take();
  ASSERT_TRUE(xdotool("key ctrl+shift+F8"));
  EXPECT_EQ(heard_.wait_for(2), (std::vector<std::string>{"Ctrl+Shift+F8 down", "Ctrl+Shift+F8 up"}));
}

TEST_F(X11ShortcutGrabsTest, AKeyboardMappingChangeMovesTheGrabToTheChordsNewKey) {
  ASSERT_TRUE(shortcuts_.register_text("Ctrl+Shift+F10", recorder()).ok());
  ASSERT_NE(other_->move_key(XK_F10), 0) << "no free key code to move F10 to";
  // xdotool finds F10 on its new key; the grab must have followed it there.
  bool heard_it = false;
  for (int attempt = 0; attempt < 100 && !heard_it; ++attempt) {
    ASSERT_TRUE(xdotool("key ctrl+shift+F10"));
    heard_it = !heard_.wait_for(1, std::chrono::milliseconds(100)).empty();
  }
  EXPECT_TRUE(heard_it);
  other_.reset();  // puts F10 back
}

// The server reports a mapping change for any key, and for a mapping copied unchanged between
// keyboards; a chord whose key stays where it was keeps its grab all along.
TEST_F(X11ShortcutGrabsTest, AChordWhoseKeyAMappingChangeLeavesInPlaceIsNeitherDroppedNorForgotten) {
  for (const char* text : {"Ctrl+Shift+F11", "Ctrl+Alt+F1", "Ctrl+Alt+F2", "Ctrl+Alt+F3", "Ctrl+Alt+F4"})
    ASSERT_TRUE(shortcuts_.register_text(text, recorder()).ok());
  // Held across the change: its release still reaches the handler.
  ASSERT_TRUE(xdotool("keydown ctrl+shift+F11"));
  ASSERT_EQ(heard_.wait_for(1), std::vector<std::string>{"Ctrl+Shift+F11 down"});
  heard_.take();
  ASSERT_NE(other_->move_key(XK_F12), 0) << "no free key code to move F12 to";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the grab thread reads the change
  ASSERT_TRUE(xdotool("keyup F11 keyup shift keyup ctrl"));
  EXPECT_EQ(heard_.wait_for(1), std::vector<std::string>{"Ctrl+Shift+F11 up"});
  heard_.take();
  // Pressed right after each of many changes: every press arrives.
  constexpr int kChanges = 20;
  for (int change = 0; change < kChanges; ++change) {
    other_.emplace();  // the previous client puts F12 back: another change
    ASSERT_NE(other_->move_key(XK_F12), 0);
    ASSERT_TRUE(xdotool("key ctrl+shift+F11"));
  }
  EXPECT_EQ(heard_.wait_for(2 * kChanges).size(), std::size_t{2 * kChanges});
}

TEST(X11ShortcutGrabsConnection, ALostServerIsReportedAndLaterGrabsFailWithoutEndingTheProgram) {
  std::shared_ptr<X11ShortcutGrabs> grabs;
  {
    tavrelo::testing::XvfbDisplay doomed;
    ASSERT_TRUE(doomed.running());
    auto opened = X11ShortcutGrabs::open(doomed.name(), [](const Shortcut&, ShortcutState) {});
    ASSERT_TRUE(opened.ok()) << opened.error_text();
    grabs = *opened;
    ASSERT_TRUE(grabs->grab(chord("Ctrl+Q")).ok());
  }  // the server ends here
  for (int polls = 0; polls < 1000 && !grabs->connection_lost(); ++polls)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(grabs->connection_lost());
  EXPECT_EQ(grabs->grab(chord("Ctrl+W")).error_text(), "The X connection for global shortcuts is lost");
  grabs->ungrab(chord("Ctrl+Q"));
  grabs.reset();
}

TEST(X11ShortcutGrabsConnection, AMissingDisplayIsAnErrorValue) {
  auto opened = X11ShortcutGrabs::open(":9999", [](const Shortcut&, ShortcutState) {});
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error_text(), "Cannot open the X display :9999");
}

TEST(ShortcutKeysyms, EveryKindOfShortcutKeyHasItsXKey) {
  struct Case {
    const char* text;
    KeySym expected;
  };
  for (Case c : {Case{"A", XK_a}, Case{"Z", XK_z}, Case{"0", XK_0}, Case{"9", XK_9}, Case{"F1", XK_F1},
                 Case{"F24", XK_F24}, Case{"Num0", XK_KP_0}, Case{"Num9", XK_KP_9}, Case{"NumAdd", XK_KP_Add},
                 Case{"[", XK_bracketleft}, Case{"'", XK_apostrophe}, Case{"Space", XK_space},
                 Case{"Esc", XK_Escape}, Case{"PageUp", XK_Page_Up}, Case{"Up", XK_Up},
                 Case{"VolumeUp", XF86XK_AudioRaiseVolume}, Case{"MediaPlayPause", XF86XK_AudioPlay}}) {
    SCOPED_TRACE(c.text);
    std::optional<KeyName> key = find_key(c.text);
    ASSERT_TRUE(key);
    EXPECT_EQ(shortcut_keysym(key->code), c.expected);
  }
  EXPECT_EQ(shortcut_keysym("F25"), std::nullopt);
  EXPECT_EQ(shortcut_keysym("KeyAB"), std::nullopt);
  EXPECT_EQ(shortcut_keysym("Keya"), std::nullopt);
}

}  // namespace
}  // namespace tavrelo::host::x11
