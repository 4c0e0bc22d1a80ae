#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/file_text.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

// Editing a history entry through the real program on the simulated desktop.
namespace tavrelo::testing {
namespace {

namespace fs = std::filesystem;

TEST(EditorBridgeCli, TheEntryIsOpenedForEditingAndItsLeftoverGoesAtTheNextStart) {
  ProgramRunner program;
  TempDir folder;
  const auto data = folder / "data";
  const fs::path editing = data / "sim-profile" / "AppData" / "Local" / "Temp" /
                           ("tavrelo_editor_" + std::to_string(::geteuid())) / "tavrelo_edit_1.txt";

  // A setting that names a program is not what opens the file.
  const auto opened =
      program.run({"sim", "--data-dir", data.string()},
                  "app notepad.exe Notes\nclip draft text\nwait 500\n"
                  "invoke set_preference {\"key\": \"app.default_text_editor\", \"value\": \"/bin/false\"}\n"
                  "invoke open_clipboard_in_editor {\"id\": 1}\n");
  ASSERT_EQ(opened.exit_code, 0) << opened.err;
  EXPECT_EQ(file_text(editing), "draft text");

  const auto missing =
      program.run({"sim", "--data-dir", data.string()}, "invoke open_clipboard_in_editor {\"id\": 99}\n");
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err, "line 1: Clipboard entry not found\n");
  EXPECT_FALSE(fs::exists(editing));
}

}  // namespace
}  // namespace tavrelo::testing
