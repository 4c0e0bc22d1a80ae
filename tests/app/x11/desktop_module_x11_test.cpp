#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "support/xvfb_display.h"

namespace tavrelo::testing {
namespace {

namespace fs = std::filesystem;

// The run on X11 takes its windows from the module beside the program: a program installed
// without it fails its start and says what is missing, instead of running without windows.
TEST(DesktopModuleX11, ARunWithoutTheModuleBesideTheProgramFailsAndSaysWhy) {
  XvfbDisplay display;
  ASSERT_TRUE(display.running()) << "Xvfb could not be started";
  TempDir folder;
  fs::copy_file(TAVRELO_BINARY, folder / "tavrelo");
  ProgramRunner program(folder / "tavrelo");
  program.set_env("DISPLAY", display.name());

  const auto output = program.run(
      {"--desktop", "x11", "--data-dir", (folder / "data").string(), "--port", "0", "--autostart"});
  EXPECT_EQ(output.exit_code, 1);
  EXPECT_NE(output.err.find("The desktop module could not be loaded: " +
                            (folder / "libtavrelo_desktop.so").string()),
            std::string::npos)
      << output.err;
}

}  // namespace
}  // namespace tavrelo::testing
