#include "platform/local/captured_run.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/local/posix_processes.h"
#include "support/temp_dir.h"

namespace tavrelo::platform::local {
namespace {

std::filesystem::path program(std::string_view name) {
  auto found = PosixProcesses().find_program(name);
  EXPECT_TRUE(found.has_value()) << name;
  return found.value_or("/nonexistent");
}

TEST(CapturedRun, KeepsStandardOutputInTheFolderAndEnvironmentGiven) {
  testing::TempDir folder;
  CapturedRunOptions options;
  options.working_directory = folder.path();
  options.environment = {{"TAVRELO_PROBE", "set by the caller"}};
  const auto run = run_captured(program("sh"),
                                {"-c",
                                 "pwd; echo \"$TAVRELO_PROBE\"; read line || echo no-input; "
                                 "echo to-error >&2; exit 3"},
                                options);
  ASSERT_TRUE(run.ok()) << run.error_text();
  EXPECT_EQ(run->exit_code, 3);
  EXPECT_EQ(run->output,
            std::filesystem::canonical(folder.path()).string() + "\nset by the caller\nno-input\n");
}

TEST(CapturedRun, OutputPastTheCapIsDroppedWithoutBlockingTheProgram) {
  CapturedRunOptions options;
  options.output_cap = 1000;
  // Far more than a pipe holds: a reader that stopped at the cap would leave the program stuck.
  const auto run = run_captured(program("head"), {"-c", "1000000", "/dev/zero"}, options);
  ASSERT_TRUE(run.ok()) << run.error_text();
  EXPECT_EQ(run->exit_code, 0);
  EXPECT_EQ(run->output, std::string(1000, '\0'));
}

TEST(CapturedRun, AProgramThatRunsTooLongIsKilledWithItsChildren) {
  testing::TempDir folder;
  CapturedRunOptions options;
  options.timeout = std::chrono::milliseconds(200);
  options.working_directory = folder.path();
  // The child keeps standard output open; the marker is written only if it outlives the kill.
  const auto run = run_captured(program("sh"), {"-c", "(sleep 2; touch survived) & sleep 30"}, options);
  ASSERT_FALSE(run.ok());
  EXPECT_EQ(run.error_text(), "timed out after 200 ms");
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "survived"));
}

TEST(CapturedRun, StartFailuresAnswerTheSystemsText) {
  EXPECT_EQ(run_captured("/nonexistent/program", {}, {}).error_text(), "No such file or directory");
  CapturedRunOptions gone;
  gone.working_directory = "/nonexistent/folder";
  EXPECT_EQ(run_captured(program("true"), {}, gone).error_text(), "No such file or directory");
  EXPECT_FALSE(run_captured("relative/program", {}, {}).ok());
}

}  // namespace
}  // namespace tavrelo::platform::local
