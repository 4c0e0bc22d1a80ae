#include "host/test_control/desktop_stand_ins.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "support/sim_platform.h"
#include "support/temp_dir.h"

namespace tavrelo::host {
namespace {

// The registry's windows as windows of the program on a simulated desktop with the user's
// applications.
class DesktopStandInsTest : public ::testing::Test {
 protected:
  DesktopStandInsTest() {
    focus_events_ = windows_.add_event_handler([this](WindowEvent& event) {
      if (event.kind() == WindowEventKind::focus_changed)
        focus_events_seen_.push_back(event.label() + (event.focused() ? " gained" : " lost"));
    });
  }
  ~DesktopStandInsTest() override { windows_.remove_event_handler(focus_events_); }

  platform::sim::AppInfo start_app(std::string exe) {
    platform::sim::AppSetup setup;
    setup.exe_name = std::move(exe);
    return desktop_.create_app(std::move(setup));
  }

  void build_hidden(const std::string& label) {
    WindowOptions options;
    options.label = label;
    options.title = label;
    options.visible = false;
    ASSERT_TRUE(windows_.create(options).ok());
  }

  void show_and_focus(const std::string& label) {
    ASSERT_TRUE(windows_.show(label).ok());
    ASSERT_TRUE(windows_.set_focus(label).ok());
  }

  platform::WindowHandle front() { return platform_->windows().foreground_window(); }

  tavrelo::testing::TempDir temp_;
  std::unique_ptr<platform::Platform> platform_ =
      tavrelo::testing::make_sim_platform(temp_, std::make_shared<RealClock>());
  platform::sim::SimDesktop& desktop_ = *platform_->sim();
  WindowRegistry windows_;
  DesktopStandIns stand_ins_{windows_, desktop_};
  ListenerId focus_events_ = 0;
  std::vector<std::string> focus_events_seen_;
};

TEST_F(DesktopStandInsTest, AShownFocusedWindowIsInFrontAndKeysTypedThenReachNoApplication) {
  const auto notepad = start_app("notepad.exe");
  build_hidden("magic-menu");
  const auto handle = stand_ins_.native_handle("magic-menu");
  ASSERT_TRUE(handle);
  EXPECT_EQ(front(), notepad.window) << "a hidden window stays behind";

  show_and_focus("magic-menu");
  EXPECT_EQ(front(), *handle);
  EXPECT_EQ(platform_->windows().window_owner(*handle).process, platform_->windows().current_process_id());
  EXPECT_EQ(platform_->windows().window_text(*handle), u"magic-menu");
  desktop_.type_text("x");
  EXPECT_EQ(desktop_.app_text(notepad.window), "");

  ASSERT_TRUE(windows_.hide("magic-menu").ok());
  EXPECT_EQ(front(), notepad.window);
  desktop_.type_text("y");
  EXPECT_EQ(desktop_.app_text(notepad.window), "y");
}

TEST_F(DesktopStandInsTest, HidingOrDestroyingTheWindowInFrontBringsTheLastActiveOtherWindowForward) {
  const auto notepad = start_app("notepad.exe");
  const auto word = start_app("word.exe");
  ASSERT_TRUE(desktop_.focus(notepad.window));
  build_hidden("clipboard-menu");
  show_and_focus("clipboard-menu");
  ASSERT_TRUE(windows_.hide("clipboard-menu").ok());
  EXPECT_EQ(front(), notepad.window);

  ASSERT_TRUE(desktop_.focus(word.window));
  show_and_focus("clipboard-menu");
  const platform::WindowHandle destroyed = *stand_ins_.native_handle("clipboard-menu");
  ASSERT_TRUE(windows_.destroy("clipboard-menu").ok());
  EXPECT_EQ(front(), word.window);
  EXPECT_FALSE(stand_ins_.native_handle("clipboard-menu"));
  EXPECT_EQ(platform_->windows().window_owner(destroyed).process, 0u);

  // Our own visible window counts among the windows that may come forward, and gets the focus.
  build_hidden("main");
  show_and_focus("main");
  build_hidden("tasks-menu");
  show_and_focus("tasks-menu");
  ASSERT_TRUE(windows_.hide("tasks-menu").ok());
  EXPECT_EQ(front(), *stand_ins_.native_handle("main"));
  EXPECT_EQ(windows_.focused_label(), "main");
}

TEST_F(DesktopStandInsTest, TheUserBringingAnotherWindowForwardTakesTheFocusFromOurs) {
  const auto notepad = start_app("notepad.exe");
  build_hidden("magic-menu");
  show_and_focus("magic-menu");
  focus_events_seen_.clear();

  ASSERT_TRUE(desktop_.focus(notepad.window));
  EXPECT_FALSE(windows_.focused_label());
  EXPECT_EQ(focus_events_seen_, std::vector<std::string>{"magic-menu lost"});
  EXPECT_TRUE(windows_.is_visible("magic-menu").value_or(false)) << "the desktop only moves the focus";

  show_and_focus("magic-menu");
  focus_events_seen_.clear();
  start_app("calc.exe");
  EXPECT_EQ(focus_events_seen_, std::vector<std::string>{"magic-menu lost"});

  // The user's application closed while ours is hidden: nothing of ours comes forward unasked.
  ASSERT_TRUE(windows_.hide("magic-menu").ok());
  ASSERT_TRUE(desktop_.close_window(desktop_.focused_app()->window));
  EXPECT_EQ(front(), notepad.window);
}

}  // namespace
}  // namespace tavrelo::host
