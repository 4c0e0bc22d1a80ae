#include "app/x11/x11_program_fixture.h"

#include <signal.h>
#include <sys/wait.h>

#include <iostream>
#include <regex>
#include <thread>

#include "database/connection.h"
#include "support/file_text.h"

namespace tavrelo::testing {

void X11ProgramTest::SetUp() {
#ifdef TAVRELO_SANITIZER_BUILD
  GTEST_SKIP() << "GTK and WebKit are not built with the sanitizers";
#endif
  display_ = std::make_unique<XvfbDisplay>();
  ASSERT_TRUE(display_->running()) << "Xvfb could not be started";
  if (with_window_manager_) {
    manager_ = std::make_unique<WindowManager>(display_->name());
    ASSERT_TRUE(manager_->running()) << "openbox did not take the display";
  }
  program_.set_env("DISPLAY", display_->name());
  app_ = std::make_unique<FixtureAppProcess>("Tavrelo fixture", box_kind_);
  ASSERT_TRUE(app_->wait_focused()) << "the fixture application never got the focus";
}

void X11ProgramTest::TearDown() {
  if (program_pid_ > 0) {
    ::kill(program_pid_, SIGTERM);
    const ProgramOutput output = program_.finish(program_pid_);
    EXPECT_EQ(output.exit_code, 0) << output.err;
    // What the program did tells a desktop race from a fault (the log holds no typed text).
    if (HasFailure()) std::cerr << "The program's log:\n" << log_text();
  }
  app_.reset();
  manager_.reset();
  display_.reset();
}

::testing::AssertionResult X11ProgramTest::start_program() {
  program_pid_ = program_.start({"--desktop", "x11", "--data-dir", data_.string()});
  // A first start shows the menus once for a moment; typing begins after that, in the fixture.
  // Generous: a loaded two-core machine starts WebKit's processes slowly.
  const std::regex warmed_up(R"(\] \[permission_warmup\] (completed|not completed|aborted|skipped))");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  bool hooked = false;
  bool warm = false;
  bool shown = false;
  while (std::chrono::steady_clock::now() < deadline) {
    hooked = hooked || log_text().find("hooks installed") != std::string::npos;
    warm = warm || std::regex_search(file_text(data_ / "magic-menu-diagnostics.log"), warmed_up);
    // The main window is mapped (one pixel of it) while its page paints and comes to the front
    // once painted, seconds after the rest on a loaded machine: typing begins after it came.
    shown = shown || (warm && window_in_front("Tavrelo"));
    if (hooked && shown) {
      if (app_->focus()) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "the fixture application did not get the focus back";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!hooked) return ::testing::AssertionFailure() << "the program never installed its input hooks";
  return ::testing::AssertionFailure()
         << (warm ? "the main window never showed" : "the start-up menus were never shown and hidden");
}

void X11ProgramTest::type(const std::string& text) {
  ASSERT_TRUE(run_tool({"xdotool", "type", "--delay", "15", text}));
}

void X11ProgramTest::press(const std::string& chord) {
  ASSERT_TRUE(run_tool({"xdotool", "key", chord}));
}

bool X11ProgramTest::wait_for_expansions(int count, std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto connection = database::Connection::open((data_ / "tavrelo.db").string())) {
      auto statement =
          connection->prepare("SELECT count(*) FROM analytics_events WHERE action = 'snippet_expanded'");
      if (statement && statement->step().value_or(false) && statement->column_int64(0) >= count) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::optional<int> X11ProgramTest::quit_within(std::chrono::seconds timeout) {
  ::kill(program_pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (::waitpid(program_pid_, &status, WNOHANG) == program_pid_) {
      program_pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(program_pid_, SIGKILL);
  ::waitpid(program_pid_, &status, 0);
  program_pid_ = -1;
  return std::nullopt;
}

std::string X11ProgramTest::log_text() const {
  return file_text(data_ / "logs" / "tavrelo.log");
}

}  // namespace tavrelo::testing
