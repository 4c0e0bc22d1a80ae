#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/x11/x11_program_fixture.h"
#include "support/file_text.h"

namespace tavrelo::testing {
namespace {

using FirstStartX11 = X11ProgramTest;

// The menus' warm-up exists for a desktop that asks the user for page permissions through them;
// here it would only flash three menus over the user's work and take the focus.
TEST_F(FirstStartX11, TheFirstStartShowsNoMenusForAPermissionWarmUp) {
  ASSERT_TRUE(start_program());
  const std::string diagnostics = file_text(data_ / "magic-menu-diagnostics.log");
  EXPECT_NE(diagnostics.find("[permission_warmup] skipped version="), std::string::npos) << diagnostics;
  EXPECT_NE(diagnostics.find("desktop asks no permissions"), std::string::npos);
  EXPECT_EQ(diagnostics.find("[permission_warmup] started"), std::string::npos);
  EXPECT_EQ(diagnostics.find("[permission_warmup] completed"), std::string::npos);
}

// A Linux session's users put a program into their log-in start-up themselves: the first start
// leaves the autostart folder alone.
TEST_F(FirstStartX11, TheFirstStartAddsNoLogInEntry) {
  const auto config = program_.home() / ".config";
  program_.set_env("XDG_CONFIG_HOME", config.string());
  ASSERT_TRUE(start_program());
  // The start-up's autostart step runs before the input hooks, which start_program waited for.
  EXPECT_FALSE(std::filesystem::exists(config / "autostart" / "Tavrelo.desktop"));
}

}  // namespace
}  // namespace tavrelo::testing
