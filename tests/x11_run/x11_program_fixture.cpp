#include "x11_run/x11_program_fixture.h"

#include <signal.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "support/xvfb_display.h"

namespace tavrelo::testing {

void X11ProgramTest::SetUp() {
  ASSERT_TRUE(shared_xvfb_display().running()) << "Xvfb could not be started";
  app_ = std::make_unique<FixtureAppProcess>();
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

bool X11ProgramTest::start_program() {
  program_pid_ = program_.start({"--desktop", "x11", "--data-dir", data_.string()});
  for (int step = 0; step < 1500; ++step) {
    if (log_text().find("hooks installed") != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

void X11ProgramTest::type(const std::string& text) {
  ASSERT_TRUE(run_tool({"xdotool", "type", "--delay", "15", text}));
}

void X11ProgramTest::press(const std::string& chord) {
  ASSERT_TRUE(run_tool({"xdotool", "key", chord}));
}

std::string X11ProgramTest::log_text() const {
  std::ifstream in(data_ / "logs" / "tavrelo.log", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace tavrelo::testing
