#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/local/posix_processes.h"
#include "platform/sim_fixture.h"
#include "support/read_until.h"

namespace tavrelo::platform::tests {
namespace {

using tavrelo::testing::TempDir;

class SimProcessesTest : public SimFixture {};

TEST_F(SimProcessesTest, OnlyInstalledProgramsAreFoundAndStartedAndEveryStartIsRecorded) {
  auto& processes = platform_->processes();
  EXPECT_EQ(processes.find_program("ollama"), std::nullopt) << "nothing is installed at first";
  EXPECT_EQ(processes.run_and_wait("/sim/programs/ollama", {}).error_text(),
            "Failed to start /sim/programs/ollama: No such file or directory");

  desktop_->install_program("ollama");
  desktop_->install_program("winget", 3);
  const auto ollama = processes.find_program("ollama");
  ASSERT_TRUE(ollama.has_value());
  EXPECT_TRUE(ollama->is_absolute());
  EXPECT_EQ(processes.find_program("Ollama"), std::nullopt) << "names are compared exactly";

  const auto winget = processes.find_program("winget");
  ASSERT_TRUE(winget.has_value());
  EXPECT_EQ(processes.run_and_wait(*winget, {"install", "--silent"}).value(), 3);
  EXPECT_TRUE(processes.start_detached(*ollama, {"serve"}).ok());
  EXPECT_FALSE(processes.start_detached("/usr/bin/ollama", {"serve"}).ok())
      << "only the path the look-up gave starts the program";

  EXPECT_EQ(desktop_->process_launches(),
            (std::vector<sim::ProcessLaunch>{{winget->string(), {"install", "--silent"}, false},
                                             {ollama->string(), {"serve"}, true}}));
}

// A folder of programs for the search path: a shell script that writes its arguments, one per
// line, to the file named by its first argument, then ends with the exit code of the second.
class PosixProcessesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(bin_);
    write_file(bin_ / "tool",
               "#!/bin/sh\nout=$1\nshift\ncode=$1\nshift\nprintf '%s\\n' \"$@\" > \"$out\"\nexit $code\n",
               true);
    write_file(bin_ / "plain", "not a program", false);
    std::filesystem::create_directories(bin_ / "folder");
  }

  static void write_file(const std::filesystem::path& path, const std::string& text, bool executable) {
    std::ofstream(path) << text;
    if (executable) std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }

  static std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TempDir temp_;
  std::filesystem::path bin_ = temp_ / "bin";
  std::filesystem::path out_ = temp_ / "out.txt";
  local::PosixProcesses processes_{"relative/bin:" + (temp_ / "empty").string() + ":" + bin_.string()};
};

TEST_F(PosixProcessesTest, FindsOnlyExecutableFilesInAbsoluteFoldersOfTheSearchPath) {
  EXPECT_EQ(processes_.find_program("tool"), bin_ / "tool");
  for (const std::string_view name : {"plain", "folder", "missing", "", "bin/tool", "../bin/tool"})
    EXPECT_EQ(processes_.find_program(name), std::nullopt) << name;
}

TEST_F(PosixProcessesTest, RunsWithTheArgumentVectorAndGivesTheExitCode) {
  const auto tool = bin_ / "tool";
  // No shell sees the arguments: spaces and quotes reach the program as they are.
  EXPECT_EQ(processes_.run_and_wait(tool, {out_.string(), "7", "a b", "'c'", "$HOME"}).value(), 7);
  EXPECT_EQ(read_file(out_), "a b\n'c'\n$HOME\n");
  EXPECT_EQ(processes_.run_and_wait(tool, {out_.string(), "0"}).value(), 0);

  EXPECT_EQ(processes_.run_and_wait("tool", {}).error_text(), "Not an absolute program path: tool");
  EXPECT_EQ(processes_.run_and_wait(bin_ / "missing", {}).error_text(),
            "Failed to start " + (bin_ / "missing").string() + ": No such file or directory");
  write_file(bin_ / "crash", "#!/bin/sh\nkill -9 $$\n", true);
  EXPECT_EQ(processes_.run_and_wait(bin_ / "crash", {}).error_text(),
            (bin_ / "crash").string() + " ended by signal 9");
}

TEST_F(PosixProcessesTest, ADetachedProgramRunsOnWithoutTheCaller) {
  ASSERT_TRUE(processes_.start_detached(bin_ / "tool", {out_.string(), "0", "serve"}).ok());
  EXPECT_EQ(tavrelo::testing::read_until([&] { return read_file(out_); }, std::string("serve\n")), "serve\n");
  EXPECT_FALSE(processes_.start_detached(bin_ / "missing", {}).ok());
}

}  // namespace
}  // namespace tavrelo::platform::tests
