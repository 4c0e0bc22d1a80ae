#include "platform/x11/x11_windows.h"

#include <X11/Xatom.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "platform/unicode.h"
#include "platform/x11/desktop_tools.h"
#include "platform/x11/xlib.h"
#include "support/xvfb_display.h"

namespace tavrelo::platform::x11 {
namespace {

using testing::eventually;

std::unique_ptr<X11Connection> connect(const std::string& display) {
  auto connection = X11Connection::open(display, "the test");
  EXPECT_TRUE(connection.ok());
  return connection.ok() ? std::move(connection).value() : nullptr;
}

// A top-level window as an application would make it, without a window manager to help.
class AppWindow {
 public:
  explicit AppWindow(X11Connection& x, Window parent = None) : x_(x) {
    window_ = XCreateSimpleWindow(x_.display(), parent == None ? x_.root() : parent, 10, 10, 50, 30, 0, 0, 0xFFFFFF);
  }
  ~AppWindow() {
    XDestroyWindow(x_.display(), window_);
    XSync(x_.display(), False);
  }
  Window id() const { return window_; }

  void set_pid(unsigned long pid) {
    XChangeProperty(x_.display(), window_, x_.atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
  }
  void set_text(const char* property, Atom type, const std::string& text) {
    XChangeProperty(x_.display(), window_, x_.atom(property), type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  }
  void map() {
    XMapWindow(x_.display(), window_);
    XSync(x_.display(), False);
  }

 private:
  X11Connection& x_;
  Window window_;
};

class X11WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testing::shared_xvfb_display().running()); }

  std::unique_ptr<X11Connection> app_ = connect(testing::shared_xvfb_display().name());
  X11Windows windows_{connect(testing::shared_xvfb_display().name())};
};

TEST_F(X11WindowsTest, TheFocusedApplicationWindowIsTheForegroundWithItsProcessAndCaption) {
  AppWindow app(*app_);
  app.set_pid(static_cast<unsigned long>(::getpid()));
  app.set_text("_NET_WM_NAME", app_->atom("UTF8_STRING"), "Fenêtre ✓");
  app.set_text("WM_CLASS", XA_STRING, std::string("fixture\0TavreloFixture\0", 23));
  app.map();

  // Without a window manager the request falls back to the input focus, once the map is done.
  ASSERT_TRUE(eventually([&] { return windows_.set_foreground_window(app.id()); }));
  ASSERT_TRUE(eventually([&] { return windows_.foreground_window() == app.id(); }));

  const WindowOwner owner = windows_.window_owner(app.id());
  EXPECT_EQ(owner.process, static_cast<ProcessId>(::getpid()));
  EXPECT_EQ(owner.thread, owner.process);
  EXPECT_EQ(windows_.current_process_id(), owner.process);
  EXPECT_EQ(windows_.process_image_path(owner.process),
            utf8_to_utf16(std::filesystem::read_symlink("/proc/self/exe").string()));
  EXPECT_EQ(windows_.window_text(app.id()), u"Fenêtre ✓");

  const auto focus = windows_.focus_window(owner.thread);
  ASSERT_TRUE(focus);
  EXPECT_EQ(focus->window, app.id());
  EXPECT_EQ(focus->class_name, u"TavreloFixture");
  EXPECT_TRUE(windows_.bring_window_to_top(app.id()));
  EXPECT_TRUE(windows_.attach_thread_input(owner.thread, 1, true));
}

// What a window manager names active counts once the input focus is inside it: keys go where the
// focus is, and a manager names the window it activates before the application took the focus.
TEST_F(X11WindowsTest, TheActiveWindowIsTheForegroundOnlyOnceTheFocusIsInIt) {
  AppWindow named(*app_);
  AppWindow focused(*app_);
  named.map();
  focused.map();
  const Atom active = app_->atom("_NET_ACTIVE_WINDOW");
  const auto name_active = [&](Window window) {
    XChangeProperty(app_->display(), app_->root(), active, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&window), 1);
    XSync(app_->display(), False);
  };
  const auto focus = [&](Window window) {
    XSetInputFocus(app_->display(), window, RevertToParent, CurrentTime);
    XSync(app_->display(), False);
  };
  struct Step {
    Window named_active;
    Window focus;
    Window expected;
  };
  const Step steps[] = {
      {named.id(), focused.id(), focused.id()},  // the manager is behind the focus
      {named.id(), named.id(), named.id()},      // both agree
      {None, named.id(), 0},                     // the manager names none yet
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.expected);
    name_active(step.named_active);
    focus(step.focus);
    EXPECT_EQ(windows_.foreground_window(), step.expected);
  }
  // The display is shared: no window manager as far as the next test knows.
  XDeleteProperty(app_->display(), app_->root(), active);
  focus(PointerRoot);
}

// Each key asks for the foreground and its owner, and the answers are kept between keys: every
// change to a window they were read from must show in the next answer.
TEST_F(X11WindowsTest, TheFocusAnswersFollowChangesToTheWindowsTheyWereReadFrom) {
  AppWindow first(*app_);
  AppWindow second(*app_);
  first.set_pid(1111);
  second.set_pid(2222);
  first.set_text("WM_CLASS", XA_STRING, std::string("first\0First\0", 13));
  first.map();
  second.map();
  auto inner = std::make_unique<AppWindow>(*app_, first.id());
  inner->map();
  const auto sync = [&] { XSync(app_->display(), False); };
  XSetInputFocus(app_->display(), inner->id(), RevertToParent, CurrentTime);
  sync();

  struct Expected {
    Window foreground;
    ProcessId process;
    std::u16string class_name;
  };
  const auto expect = [&](const char* step, const Expected& expected) {
    SCOPED_TRACE(step);
    const WindowHandle foreground = windows_.foreground_window();
    EXPECT_EQ(foreground, expected.foreground);
    EXPECT_EQ(windows_.window_owner(foreground).process, expected.process);
    const auto focus = windows_.focus_window(expected.process);
    EXPECT_EQ(focus ? focus->class_name : u"-", expected.class_name);
  };
  expect("a window inside the top level has the focus", {first.id(), 1111, u"First"});
  expect("asked again", {first.id(), 1111, u"First"});

  first.set_pid(3333);
  first.set_text("WM_CLASS", XA_STRING, std::string("first\0Renamed\0", 15));
  sync();
  expect("the top level names another process and class", {first.id(), 3333, u"Renamed"});

  // Unmapped on the way, the window loses the focus to its old parent: it takes it back.
  XReparentWindow(app_->display(), inner->id(), second.id(), 0, 0);
  XSetInputFocus(app_->display(), inner->id(), RevertToParent, CurrentTime);
  sync();
  expect("the focused window moved into another top level", {second.id(), 2222, u""});

  inner->set_text("WM_STATE", XA_STRING, "managed");
  sync();
  expect("the focused window became a top level of its own", {inner->id(), static_cast<ProcessId>(::getpid()), u""});

  inner.reset();
  expect("the focused window is gone: the focus went back to its parent", {second.id(), 2222, u""});
}

TEST_F(X11WindowsTest, LegacyCaptionsAreLatin1AndUnnamedWindowsHaveEmptyText) {
  AppWindow named(*app_);
  named.set_text("WM_NAME", XA_STRING, "caf\xE9");
  AppWindow unnamed(*app_);
  XSync(app_->display(), False);
  EXPECT_EQ(windows_.window_text(named.id()), u"café");
  EXPECT_EQ(windows_.window_text(unnamed.id()), u"");
  // No _NET_WM_PID (as Tk's windows): the server tells which process made it.
  EXPECT_EQ(windows_.window_owner(unnamed.id()).process, static_cast<ProcessId>(::getpid()));
}

TEST_F(X11WindowsTest, AWindowThatDoesNotExistHasNoOwnerTextOrForeground) {
  Window gone = 0;
  {
    AppWindow app(*app_);
    gone = app.id();
  }
  EXPECT_EQ(windows_.window_owner(gone).process, 0u);
  EXPECT_EQ(windows_.window_owner(gone).thread, 0u);
  EXPECT_EQ(windows_.window_text(gone), std::nullopt);
  EXPECT_FALSE(windows_.set_foreground_window(gone));
  EXPECT_FALSE(windows_.bring_window_to_top(gone));
  EXPECT_EQ(windows_.process_image_path(0), std::nullopt);
  EXPECT_EQ(windows_.process_image_path(0x7FFFFFF0), std::nullopt);
}

TEST(X11ConnectionLoss, ALostServerIsReportedAndLeavesTheFacilityAnsweringNone) {
  std::unique_ptr<X11Windows> windows;
  {
    testing::XvfbDisplay doomed("320x200x24");
    ASSERT_TRUE(doomed.running());
    auto connection = X11Connection::open(doomed.name(), "the test's windows");
    ASSERT_TRUE(connection.ok());
    windows = std::make_unique<X11Windows>(std::move(connection).value());
    EXPECT_EQ(windows->window_text(1), std::nullopt);
  }
  // The server is gone: no exit, just nothing.
  EXPECT_EQ(windows->foreground_window(), 0u);
  EXPECT_EQ(windows->window_text(1), std::nullopt);
  EXPECT_FALSE(windows->set_foreground_window(1));
}

}  // namespace
}  // namespace tavrelo::platform::x11
