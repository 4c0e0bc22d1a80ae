#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>

#include "support/sim_program_fixture.h"
#include "app/x11/fixture_app_process.h"

namespace tavrelo::testing {

// The program in run mode on the test's X server, with snippets added beforehand through
// `tavrelo invoke`, and the fixture application focused to type into.
class X11ProgramTest : public SimProgramTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the program and waits until its input hooks are in place, its start-up menus have been
  // shown and hidden, and the fixture has the focus again; says which step never came.
  ::testing::AssertionResult start_program();
  // Types with xdotool, one key every few milliseconds as a quick typist would.
  void type(const std::string& text);
  void press(const std::string& chord);
  std::string log_text() const;
  // Waits until the program has recorded `count` expansions, the last step of each.
  bool wait_for_expansions(int count) const;

  std::unique_ptr<FixtureAppProcess> app_;
  // What SetUp starts to type into; a derived fixture sets it in its constructor.
  BoxKind box_kind_ = BoxKind::fixture;

 private:
  pid_t program_pid_ = -1;
};

}  // namespace tavrelo::testing
