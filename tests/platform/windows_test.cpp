#include <gtest/gtest.h>

#include <thread>

#include "platform/sim_fixture.h"

namespace tavrelo::platform::tests {
namespace {

class WindowsTest : public SimFixture {
 protected:
  WindowManager& windows() { return platform_->windows(); }
};

TEST_F(WindowsTest, TheForegroundWindowNamesItsThreadProcessPathAndTitle) {
  EXPECT_EQ(windows().foreground_window(), 0u);
  sim::AppSetup setup;
  setup.exe_name = "Notepad.exe";
  setup.exe_path = "C:\\Windows\\System32\\Notepad.exe";
  setup.title = std::u16string{u'T', 0xD800, u'x'};  // an unpaired surrogate stays as stored
  const auto app = desktop_->create_app(setup);
  EXPECT_EQ(windows().foreground_window(), app.window);
  const auto owner = windows().window_owner(app.window);
  EXPECT_EQ(owner.thread, app.thread);
  EXPECT_EQ(owner.process, app.pid);
  EXPECT_NE(owner.process, windows().current_process_id());
  EXPECT_EQ(windows().process_image_path(app.pid), u"C:\\Windows\\System32\\Notepad.exe");
  EXPECT_EQ(windows().window_text(app.window), setup.title);
  EXPECT_EQ(windows().window_owner(12345).process, 0u);
  EXPECT_EQ(windows().window_text(12345), std::nullopt);
}

TEST_F(WindowsTest, ProtectedProcessesCannotBeOpenedAndOwnWindowsBelongToThisProcess) {
  sim::AppSetup elevated;
  elevated.exe_name = "taskmgr.exe";
  elevated.elevated = true;
  const auto admin = desktop_->create_app(elevated);
  EXPECT_EQ(windows().process_image_path(admin.pid), std::nullopt);
  sim::AppSetup own;
  own.exe_name = "tavrelo.exe";
  own.own_process = true;
  const auto menu = desktop_->create_app(own);
  EXPECT_EQ(windows().window_owner(menu.window).process, windows().current_process_id());
  EXPECT_TRUE(windows().process_image_path(windows().current_process_id()).has_value());
}

TEST_F(WindowsTest, TheFocusWindowQueryReportsClassAndPasswordStyle) {
  sim::AppSetup setup;
  setup.exe_name = "login.exe";
  setup.focus_class = u"Edit";
  setup.password_style = true;
  const auto login = desktop_->create_app(setup);
  const auto focus = windows().focus_window(login.thread);
  ASSERT_TRUE(focus);
  EXPECT_EQ(focus->class_name, u"Edit");
  EXPECT_EQ(focus->style & window_style::kEditPassword, window_style::kEditPassword);
  setup.exe_name = "firefox.exe";
  setup.focus_class.reset();
  const auto browser = desktop_->create_app(setup);
  EXPECT_EQ(windows().focus_window(browser.thread), std::nullopt);
}

TEST_F(WindowsTest, SetForegroundMovesTheFocusUnlessRefused) {
  const auto first = start_app("first.exe");
  const auto second = start_app("second.exe");
  desktop_->refuse_foreground(2);
  EXPECT_FALSE(windows().set_foreground_window(first.window));
  EXPECT_FALSE(windows().set_foreground_window(first.window));
  EXPECT_EQ(windows().foreground_window(), second.window);
  EXPECT_TRUE(windows().set_foreground_window(first.window));
  EXPECT_EQ(windows().foreground_window(), first.window);
  EXPECT_FALSE(windows().set_foreground_window(999)) << "no such window";
  // Keys now go to the new foreground application.
  desktop_->type_text("k");
  EXPECT_EQ(desktop_->app_text(first.window), "k");
}

TEST_F(WindowsTest, WithTheForegroundLockAThreadMustAttachItsInputFirst) {
  const auto target = start_app("target.exe");
  const auto front = start_app("front.exe");
  desktop_->require_attached_input_for_foreground(true);
  EXPECT_FALSE(windows().set_foreground_window(target.window));
  const ThreadId self = platform_->messaging().current_thread_id();
  ASSERT_TRUE(windows().attach_thread_input(self, front.thread, true));
  EXPECT_TRUE(windows().set_foreground_window(target.window));
  EXPECT_TRUE(windows().attach_thread_input(self, front.thread, false));
  EXPECT_FALSE(windows().attach_thread_input(self, front.thread, false)) << "not attached any more";
  EXPECT_FALSE(windows().attach_thread_input(self, self, true));
}

}  // namespace
}  // namespace tavrelo::platform::tests
