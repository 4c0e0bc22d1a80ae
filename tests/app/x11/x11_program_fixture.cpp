#include "app/x11/x11_program_fixture.h"

#include <signal.h>

#include <regex>
#include <thread>

#include "database/connection.h"
#include "support/file_text.h"
#include "support/xvfb_display.h"

namespace tavrelo::testing {

void X11ProgramTest::SetUp() {
#ifdef TAVRELO_SANITIZER_BUILD
  GTEST_SKIP() << "GTK and WebKit are not built with the sanitizers";
#endif
  ASSERT_TRUE(shared_xvfb_display().running()) << "Xvfb could not be started";
  program_.set_env("DISPLAY", shared_xvfb_display().name());
  app_ = std::make_unique<FixtureAppProcess>("Tavrelo fixture", box_kind_);
  ASSERT_TRUE(app_->wait_focused()) << "the fixture application never got the focus";
}

void X11ProgramTest::TearDown() {
  if (program_pid_ > 0) {
    ::kill(program_pid_, SIGTERM);
    const ProgramOutput output = program_.finish(program_pid_);
    EXPECT_EQ(output.exit_code, 0) << output.err;
  }
  app_.reset();
}

::testing::AssertionResult X11ProgramTest::start_program() {
  program_pid_ = program_.start({"--desktop", "x11", "--data-dir", data_.string()});
  // A first start shows the menus once for a moment; typing begins after that, in the fixture.
  // Generous: a loaded two-core machine starts WebKit's processes slowly.
  const std::regex warmed_up(R"(\] \[permission_warmup\] (completed|not completed|aborted|skipped))");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  bool hooked = false;
  bool warm = false;
  while (std::chrono::steady_clock::now() < deadline) {
    hooked = hooked || log_text().find("hooks installed") != std::string::npos;
    warm = warm || std::regex_search(file_text(data_ / "magic-menu-diagnostics.log"), warmed_up);
    if (hooked && warm) {
      if (app_->focus()) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "the fixture application did not get the focus back";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return ::testing::AssertionFailure() << (hooked ? "the start-up menus were never shown and hidden"
                                                  : "the program never installed its input hooks");
}

void X11ProgramTest::type(const std::string& text) {
  ASSERT_TRUE(run_tool({"xdotool", "type", "--delay", "15", text}));
}

void X11ProgramTest::press(const std::string& chord) {
  ASSERT_TRUE(run_tool({"xdotool", "key", chord}));
}

bool X11ProgramTest::wait_for_expansions(int count) const {
  for (int step = 0; step < 500; ++step) {
    if (auto connection = database::Connection::open((data_ / "tavrelo.db").string())) {
      auto statement =
          connection->prepare("SELECT count(*) FROM analytics_events WHERE action = 'snippet_expanded'");
      if (statement && statement->step().value_or(false) && statement->column_int64(0) >= count) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::string X11ProgramTest::log_text() const {
  return file_text(data_ / "logs" / "tavrelo.log");
}

}  // namespace tavrelo::testing
