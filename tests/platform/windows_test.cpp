#include <gtest/gtest.h>

#include <thread>

#include "sim_fixture.h"

namespace tavrelo::platform::testing {
namespace {

class WindowsTest : public SimFixture {
 protected:
  WindowManager& windows() { return platform_->windows(); }
};

TEST_F(WindowsTest, TheForegroundWindowNamesItsThreadProcessPathAndTitle) {
  EXPECT_EQ(windows().foreground_window(), 0u);
  sim::AppSpec spec;
  spec.exe_name = "Notepad.exe";
  spec.exe_path = "C:\\Windows\\System32\\Notepad.exe";
  spec.title = std::u16string{u'T', 0xD800, u'x'};  // an unpaired surrogate stays as stored
  const auto app = desktop_->create_app(spec);
  EXPECT_EQ(windows().foreground_window(), app.window);
  const auto owner = windows().window_owner(app.window);
  EXPECT_EQ(owner.thread, app.thread);
  EXPECT_EQ(owner.process, app.pid);
  EXPECT_NE(owner.process, windows().current_process_id());
  EXPECT_EQ(windows().process_image_path(app.pid), u"C:\\Windows\\System32\\Notepad.exe");
  EXPECT_EQ(windows().window_text(app.window), spec.title);
  EXPECT_EQ(windows().window_owner(12345).process, 0u);
  EXPECT_EQ(windows().window_text(12345), std::nullopt);
}

TEST_F(WindowsTest, ProtectedProcessesCannotBeOpenedAndOwnWindowsBelongToThisProcess) {
  sim::AppSpec elevated;
  elevated.exe_name = "taskmgr.exe";
  elevated.elevated = true;
  const auto admin = desktop_->create_app(elevated);
  EXPECT_EQ(windows().process_image_path(admin.pid), std::nullopt);
  sim::AppSpec own;
  own.exe_name = "tavrelo.exe";
  own.own_process = true;
  const auto menu = desktop_->create_app(own);
  EXPECT_EQ(windows().window_owner(menu.window).process, windows().current_process_id());
  EXPECT_TRUE(windows().process_image_path(windows().current_process_id()).has_value());
}

TEST_F(WindowsTest, TheFocusWindowQueryReportsClassAndPasswordStyle) {
  sim::AppSpec spec;
  spec.exe_name = "login.exe";
  spec.focus_class = u"Edit";
  spec.password_style = true;
  const auto login = desktop_->create_app(spec);
  const auto focus = windows().focus_window(login.thread);
  ASSERT_TRUE(focus);
  EXPECT_EQ(focus->class_name, u"Edit");
  EXPECT_EQ(focus->style & window_style::kEditPassword, window_style::kEditPassword);
  spec.exe_name = "firefox.exe";
  spec.focus_class.reset();
  const auto browser = desktop_->create_app(spec);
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

TEST_F(WindowsTest, AutomationReadsTheFocusedFieldAndMovesItsCaret) {
  auto& automation = platform_->automation();
  EXPECT_EQ(automation.focused_password_verdict(), PasswordVerdict::undetermined) << "nothing has focus";
  const auto app = start_app("notepad.exe");
  desktop_->type_text("hello world");
  desktop_->press_chord({{vk::kLeftShift}, vk::kLeft}, 5);
  EXPECT_EQ(automation.selected_text(), "world");
  EXPECT_EQ(automation.text_before_caret(3), "lo ");
  EXPECT_EQ(automation.text_before_caret(100), "hello ");
  EXPECT_TRUE(automation.move_caret(-6));
  EXPECT_EQ(desktop_->app_caret(app.window), 0u);
  EXPECT_FALSE(automation.move_caret(-1)) << "cannot move past the start";
  EXPECT_TRUE(automation.move_caret(11));
  EXPECT_FALSE(automation.move_caret(1));
  EXPECT_EQ(desktop_->app_caret(app.window), 11u);
  desktop_->set_password_verdict(app.window, PasswordVerdict::password);
  EXPECT_EQ(automation.focused_password_verdict(), PasswordVerdict::password);

  sim::AppSpec terminal;
  terminal.exe_name = "cmd.exe";
  terminal.terminal = true;
  desktop_->create_app(terminal);
  EXPECT_FALSE(automation.move_caret(-1));
  EXPECT_EQ(automation.selected_text(), std::nullopt);

  sim::AppSpec browser;
  browser.exe_name = "chrome.exe";
  browser.browser_address = "https://example.org/a";
  desktop_->create_app(browser);
  EXPECT_EQ(automation.browser_address(), "https://example.org/a");
}

TEST_F(WindowsTest, SessionAndPowerEventsReachRegisteredQueues) {
  auto queue = std::move(platform_->messaging().open_queue()).value();
  auto& session = platform_->session_events();
  desktop_->fail_session_registration(1);
  EXPECT_FALSE(session.register_queue(*queue).ok());
  ASSERT_TRUE(session.register_queue(*queue).ok());
  desktop_->emit_session_change(session_reason::kUnlock);
  desktop_->emit_power_event(power_event::kResumeAutomatic);
  EXPECT_EQ(queue->peek(), (Message{msg::kSessionChange, session_reason::kUnlock, 0}));
  EXPECT_EQ(queue->peek(), (Message{msg::kPowerBroadcast, power_event::kResumeAutomatic, 0}));
  EXPECT_TRUE(session.unregister_queue(*queue));
  desktop_->emit_session_change(session_reason::kLock);
  EXPECT_EQ(queue->peek(), std::nullopt);
}

}  // namespace
}  // namespace tavrelo::platform::testing
