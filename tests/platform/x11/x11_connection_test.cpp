#include "platform/x11/x11_connection.h"

#include <X11/Xproto.h>
#include <gtest/gtest.h>

#include <atomic>

#include "platform/x11/xlib.h"
#include "support/xvfb_display.h"

namespace tavrelo::platform::x11 {
namespace {

std::atomic<int> foreign_errors{0};
int count_foreign_error(Display*, XErrorEvent*) {
  ++foreign_errors;
  return 0;
}

// A window id the server never handed out.
constexpr Window kNoSuchWindow = 0x3FFFFFF;

TEST(X11ErrorTrap, CatchesItsOwnErrorsEvenAfterAnotherHandlerWasSetAndPassesTheRestOn) {
  ASSERT_TRUE(testing::shared_xvfb_display().running());
  auto ours = X11Connection::open(testing::shared_xvfb_display().name(), "the test");
  ASSERT_TRUE(ours.ok());
  Display* display = (*ours)->display();
  // Other code in the process (an input side, a toolkit) installs its handler later.
  XSetErrorHandler(count_foreign_error);
  {
    ErrorTrap trap(display);
    XRaiseWindow(display, kNoSuchWindow);
    EXPECT_EQ(trap.sync(), BadWindow);
  }
  EXPECT_EQ(foreign_errors.load(), 0);
  // Without a trap of ours the error belongs to the other code.
  XRaiseWindow(display, kNoSuchWindow);
  XSync(display, False);
  EXPECT_EQ(foreign_errors.load(), 1);
  {
    ErrorTrap clean(display);
    EXPECT_EQ(clean.sync(), 0);
  }
}

}  // namespace
}  // namespace tavrelo::platform::x11
