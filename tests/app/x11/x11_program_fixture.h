#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/x11/fixture_app_process.h"
#include "support/sim_program_fixture.h"
#include "support/window_manager.h"
#include "support/xvfb_display.h"

namespace tavrelo::testing {

// The program in run mode on an X server of the test's own, with snippets added beforehand through
// `tavrelo invoke`, and the fixture application focused to type into. A server per test: nothing a
// test leaves on its desktop (a grab, a remapped key, a window) reaches the next one.
class X11ProgramTest : public SimProgramTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the program and waits until its input hooks are in place, its start-up menus have been
  // shown and hidden, its main window has shown, and the fixture has the focus again; says which
  // step never came.
  ::testing::AssertionResult start_program();
  // Types with xdotool, one key every few milliseconds as a quick typist would.
  void type(const std::string& text);
  void press(const std::string& chord);
  std::string log_text() const;
  // Sends SIGTERM and waits up to `timeout` for the program to end: its exit code, or nothing when
  // it was still running (it is then killed).
  std::optional<int> quit_within(std::chrono::seconds timeout);
  // Waits until the program has recorded `count` expansions, the last step of each.
  bool wait_for_expansions(int count, std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;

  // What SetUp starts to type into, and whether a window manager runs on the desktop; a derived
  // fixture sets them in its constructor.
  BoxKind box_kind_ = BoxKind::fixture;
  bool with_window_manager_ = false;

  std::unique_ptr<XvfbDisplay> display_;
  std::unique_ptr<WindowManager> manager_;
  std::unique_ptr<FixtureAppProcess> app_;

 private:
  pid_t program_pid_ = -1;
};

}  // namespace tavrelo::testing
