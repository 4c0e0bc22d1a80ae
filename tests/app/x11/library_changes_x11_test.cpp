#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/x11/desktop_x11_fixture.h"

namespace tavrelo::testing {
namespace {

using namespace std::chrono_literals;

class LibraryChangesX11 : public DesktopX11Test {
 protected:
  void SetUp() override { start_on_desktop(BoxKind::fixture, {{"sig;", "Best regards"}}); }
};

// A snippet added by another process (`tavrelo invoke add_snippet`) while the program runs is
// typed like one saved in the editor, without a restart or another save.
TEST_F(LibraryChangesX11, ASnippetAddedByAnotherProcessExpandsInTheRunningProgram) {
  // The running program has read its library before the second snippet arrives.
  typer_->type("sig;", 40ms);
  ASSERT_EQ(app_->wait_for_text("Best regards", 30s), "Best regards");

  add_snippet("addr;", "Main Street 1");
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (log_text().find("[LIBRARY] Changed by another process") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  ASSERT_NE(log_text().find("[LIBRARY] Changed by another process"), std::string::npos);

  typer_->type(" addr;", 40ms);
  EXPECT_EQ(app_->wait_for_text("Best regards Main Street 1", 30s), "Best regards Main Street 1");
}

}  // namespace
}  // namespace tavrelo::testing
