#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "fakes/fake_crash_report_server.h"
#include "support/file_text.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

// A run of the program sends the crash a former run left behind, with consent, to the maker's
// host of the run, shortly after it starts.
namespace tavrelo::testing {
namespace {

namespace fs = std::filesystem;

TEST(CrashReportCli, RunModeUploadsThePendingCrashOnce) {
  const ProgramRunner program;
  const TempDir data;
  const auto folder = data / "Tavrelo";
  fakes::FakeCrashReportServer server;

  ASSERT_EQ(
      program.run({"invoke", "set_crash_report_opt_in", R"({"enabled":true})", "--data-dir", folder.string()})
          .exit_code,
      0);
  std::ofstream(folder / "crash.log", std::ios::binary)
      << "[2026-01-01 00:00:00.000] ROOT FATAL PANIC at src/sync/peer.cpp:3:7\nMessage: peer vanished\n"
         "Backtrace:\nf0\n"
      << std::string(40, '=') << "\n";

  const pid_t pid = program.start({"--data-dir", folder.string(), "--port", "0", "--autostart",
                                   "--test-control", "--maker-origin", server.origin()});
  // Two seconds after the start; bounded by the poll, never timed.
  for (int attempt = 0; attempt < 1'500 && server.requests().empty(); ++attempt)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  for (int attempt = 0; attempt < 500 && !fs::exists(folder / "crash.log.uploaded_hash"); ++attempt)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  kill(pid, SIGTERM);
  EXPECT_EQ(program.finish(pid).exit_code, 0);

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto body = requests[0].json();
  EXPECT_EQ(body["message"], "peer vanished");
  EXPECT_EQ(body["location"], "peer.cpp:3:7");
  EXPECT_EQ(body["os_info"], "linux");
  EXPECT_EQ(testing::file_text(folder / "crash.log"), "");
  EXPECT_EQ(testing::file_text(folder / "crash.log.uploaded_hash").size(), 64u);
  EXPECT_NE(
      testing::file_text(folder / "logs" / "tavrelo.log").find("[INFO] [CRASH_REPORT] uploaded report hash="),
      std::string::npos);
}

}  // namespace
}  // namespace tavrelo::testing
