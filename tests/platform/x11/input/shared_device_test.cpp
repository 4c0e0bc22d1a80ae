#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/x11/input/text_window.h"
#include "platform/x11/x11_input.h"
#include "support/xvfb_display.h"

// Keys the user holds while the program types: the server keeps one state per key for all
// keyboards, and one per key of each device. Whatever the user holds, both texts come out whole
// and the user's keys keep working afterwards.
namespace tavrelo::platform::x11 {
namespace {

using testing::shared_xvfb_display;
using testing::TextWindow;

// Whose device the user's keys come through: XTEST's, which the program's keys use too (a remote
// desktop, a test typing), or a keyboard of its own, as a person's keys come (the server's own
// keyboard device, driven through XTEST's device requests).
enum class UserDevice { shared_xtest, own_keyboard };

// Another client pressing and releasing keys, one key event at a time.
class UserKeys {
 public:
  explicit UserKeys(UserDevice device) : display_(XOpenDisplay(nullptr)) {
    if (!display_ || device == UserDevice::shared_xtest) return;
    int count = 0;
    XDeviceInfo* devices = XListInputDevices(display_, &count);
    for (int i = 0; i < count && !keyboard_; ++i) {
      if (devices[i].use == IsXExtensionKeyboard && std::string(devices[i].name).find("XTEST") == std::string::npos)
        keyboard_ = XOpenDevice(display_, devices[i].id);
    }
    if (devices) XFreeDeviceList(devices);
  }
  ~UserKeys() {
    for (KeySym sym : std::vector<KeySym>(down_)) release(sym);
    if (keyboard_) XCloseDevice(display_, keyboard_);
    if (display_) XCloseDisplay(display_);
  }
  UserKeys(const UserKeys&) = delete;
  UserKeys& operator=(const UserKeys&) = delete;

  bool ok(UserDevice device) const {
    return display_ != nullptr && (device == UserDevice::shared_xtest || keyboard_ != nullptr);
  }
  // Each returns once the server has taken the event.
  void press(KeySym sym) {
    send(sym, true);
    down_.push_back(sym);
  }
  void release(KeySym sym) {
    send(sym, false);
    std::erase(down_, sym);
  }
  void tap(KeySym sym) {
    press(sym);
    release(sym);
  }

 private:
  void send(KeySym sym, bool down) {
    const KeyCode code = XKeysymToKeycode(display_, sym);
    if (keyboard_)
      XTestFakeDeviceKeyEvent(display_, keyboard_, code, down ? True : False, nullptr, 0, CurrentTime);
    else
      XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    XSync(display_, False);
  }

  Display* display_;
  XDevice* keyboard_ = nullptr;
  std::vector<KeySym> down_;
};

std::vector<InputRecord> records_typing(std::u16string_view text) {
  std::vector<InputRecord> records;
  for (char16_t unit : text) {
    records.push_back(InputRecord::unicode_unit(unit, false));
    records.push_back(InputRecord::unicode_unit(unit, true));
  }
  return records;
}

class HeldUserKeysTest : public ::testing::TestWithParam<UserDevice> {
 public:
  // Public: the cases below act through a reference to the fixture.
  void SetUp() override {
    if (!shared_xvfb_display().running()) GTEST_SKIP() << "Xvfb is not available";
    auto opened = X11Input::open(shared_xvfb_display().name(), std::make_shared<RealClock>());
    ASSERT_TRUE(opened.ok()) << opened.error_text();
    input_ = std::move(opened).value();
    window_ = std::make_unique<TextWindow>();
    ASSERT_TRUE(window_->ready());
    user_ = std::make_unique<UserKeys>(GetParam());
    ASSERT_TRUE(user_->ok(GetParam())) << "the server offers no keyboard device besides XTEST's";
    // A window that has had a key has read the keymap and follows its changes, as one in use does.
    user_->tap(XK_z);
    ASSERT_EQ(window_->wait_for_text("z"), "z");
  }

  void type(std::u16string_view text) { input_->injection().send_input(records_typing(text)); }

  std::unique_ptr<X11Input> input_;
  std::unique_ptr<TextWindow> window_;
  std::unique_ptr<UserKeys> user_;
};

// Each case: what the user does around the program's typing, and what the window shows.
TEST_P(HeldUserKeysTest, KeysTheUserHoldsNeitherEatNorBendTheProgramsText) {
  struct Case {
    std::string name;
    std::function<void(HeldUserKeysTest&)> act;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a key the text has",
       [](HeldUserKeysTest& t) {
         t.user_->press(XK_space);
         t.type(u"a b");
         t.user_->release(XK_space);
         t.user_->tap(XK_space);
         t.user_->tap(XK_c);
       },
       " a b c"},
      {"Shift",
       [](HeldUserKeysTest& t) {
         t.user_->press(XK_Shift_L);
         t.type(u"aB");
         t.user_->tap(XK_a);
         t.user_->release(XK_Shift_L);
         t.user_->tap(XK_b);
       },
       "aBAb"},
      // The releases that end an erase must not let go of the user's Shift.
      {"Shift, and the program releases the modifiers",
       [](HeldUserKeysTest& t) {
         t.user_->press(XK_Shift_L);
         const std::vector<InputRecord> releases{InputRecord::key(vk::kShift, true),
                                                 InputRecord::key(vk::kLeftShift, true)};
         t.input_->injection().send_input(releases);
         t.user_->tap(XK_a);
         t.user_->release(XK_Shift_L);
       },
       "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window_->clear();
    c.act(*this);
    EXPECT_EQ(window_->wait_for_text(c.expected), c.expected);
  }
}

// A key pressed during a hold and still down when it ends, one the program's text also has: the
// program's character comes first, then the user's, then what the user types next.
TEST_P(HeldUserKeysTest, AKeyStillHeldWhenAHoldEndsIsGivenBackOnce) {
  for (const KeySym held : {XK_x, XK_Return}) {
    SCOPED_TRACE(held);
    window_->clear();
    ASSERT_TRUE(input_->hooks().hold_keys([] { return true; }));
    user_->press(held);
    type(u"x");
    input_->hooks().release_keys_if([] { return true; });
    user_->release(held);
    user_->tap(XK_y);
    const std::string expected = std::string("x") + (held == XK_x ? "x" : "\r") + "y";
    EXPECT_EQ(window_->wait_for_text(expected), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(UserDevices, HeldUserKeysTest,
                         ::testing::Values(UserDevice::shared_xtest, UserDevice::own_keyboard),
                         [](const auto& info) {
                           return info.param == UserDevice::shared_xtest ? "SharedXtest" : "OwnKeyboard";
                         });

}  // namespace
}  // namespace tavrelo::platform::x11
