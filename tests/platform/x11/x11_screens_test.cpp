#include "platform/x11/x11_screens.h"

#include <X11/Xatom.h>
#include <gtest/gtest.h>

#include "platform/x11/desktop_tools.h"
#include "platform/x11/xlib.h"
#include "support/xvfb_display.h"

namespace tavrelo::platform::x11 {
namespace {

class X11ScreensTest : public ::testing::Test {
 protected:
  static std::unique_ptr<X11Connection> connect() {
    auto connection = X11Connection::open(testing::shared_xvfb_display().name(), "the test");
    EXPECT_TRUE(connection.ok());
    return connection.ok() ? std::move(connection).value() : nullptr;
  }

  void SetUp() override { ASSERT_TRUE(testing::shared_xvfb_display().running()); }

  std::unique_ptr<X11Connection> x_ = connect();
  X11Screens screens_{connect()};
};

TEST_F(X11ScreensTest, TheVirtualScreenIsOnePrimaryMonitorWhoseWorkAreaFollowsTheWindowManager) {
  auto monitors = screens_.monitors();
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_EQ(monitors[0].bounds, (Rect{0, 0, 1280, 800}));
  EXPECT_EQ(monitors[0].work_area, monitors[0].bounds);
  EXPECT_TRUE(monitors[0].primary);
  EXPECT_EQ(monitors[0].scale_factor, 1.0);

  // A panel of 24 pixels at the top, as a window manager announces it.
  const long area[4] = {0, 24, 1280, 776};
  const Atom workarea = x_->atom("_NET_WORKAREA");
  XChangeProperty(x_->display(), x_->root(), workarea, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(area), 4);
  XSync(x_->display(), False);
  monitors = screens_.monitors();
  XDeleteProperty(x_->display(), x_->root(), workarea);
  XSync(x_->display(), False);
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_EQ(monitors[0].work_area, (Rect{0, 24, 1280, 800}));
}

TEST_F(X11ScreensTest, CursorPositionFollowsThePointer) {
  XWarpPointer(x_->display(), None, x_->root(), 0, 0, 0, 0, 321, 123);
  XSync(x_->display(), False);
  EXPECT_EQ(screens_.cursor_position(), (Point{321, 123}));
}

TEST_F(X11ScreensTest, CaptureHasThePrimarySizeAndTheTrueColours) {
  // A red square on screen: the capture must place it and keep its channels apart.
  const Window square = XCreateSimpleWindow(x_->display(), x_->root(), 40, 30, 20, 20, 0, 0, 0xFF0000);
  XMapWindow(x_->display(), square);
  XSync(x_->display(), False);
  const auto pixel_at = [](const RgbaImage& image, std::uint32_t x, std::uint32_t y) {
    const auto at = image.pixels.begin() + (static_cast<std::ptrdiff_t>(y) * image.width + x) * 4;
    return std::vector<std::uint8_t>(at, at + 4);
  };
  RgbaImage image;
  EXPECT_TRUE(testing::eventually([&] {
    auto captured = screens_.capture_primary();
    if (!captured.ok()) return false;
    image = std::move(captured).value();
    return pixel_at(image, 50, 40) == std::vector<std::uint8_t>{255, 0, 0, 255};
  }));
  XDestroyWindow(x_->display(), square);
  XSync(x_->display(), False);
  EXPECT_EQ(image.width, 1280u);
  EXPECT_EQ(image.height, 800u);
  EXPECT_EQ(image.pixels.size(), 1280u * 800u * 4u);
  EXPECT_NE(pixel_at(image, 35, 40), (std::vector<std::uint8_t>{255, 0, 0, 255}));
}

TEST_F(X11ScreensTest, WindowsComeTopmostFirstFromTheWindowManagersStackingWithoutUnmappedOnes) {
  Display* display = x_->display();
  const Window bottom = XCreateSimpleWindow(display, x_->root(), 10, 20, 100, 50, 0, 0, 0);
  const Window hidden = XCreateSimpleWindow(display, x_->root(), 0, 0, 30, 30, 0, 0, 0);
  const Window top = XCreateSimpleWindow(display, x_->root(), 200, 100, 40, 60, 0, 0, 0);
  XMapWindow(display, bottom);
  XMapWindow(display, top);
  const Atom stacking = x_->atom("_NET_CLIENT_LIST_STACKING");
  const unsigned long bottom_to_top[] = {bottom, hidden, top};
  XChangeProperty(display, x_->root(), stacking, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(bottom_to_top), 3);
  XSync(display, False);

  const auto listed = screens_.list_windows();
  XDeleteProperty(display, x_->root(), stacking);
  XSync(display, False);
  const auto without_manager = screens_.list_windows();
  for (const Window window : {bottom, hidden, top}) XDestroyWindow(display, window);
  XSync(display, False);

  ASSERT_TRUE(listed.ok()) << listed.error_text();
  EXPECT_EQ(*listed,
            (std::vector<TopLevelWindow>{{top, Rect{200, 100, 240, 160}}, {bottom, Rect{10, 20, 110, 70}}}));
  ASSERT_FALSE(without_manager.ok());
  EXPECT_EQ(without_manager.error_text(), "Listing windows is not supported on this desktop");
}

}  // namespace
}  // namespace tavrelo::platform::x11
