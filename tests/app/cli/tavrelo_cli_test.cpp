#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "utils/version.h"

namespace tavrelo::testing {
namespace {

namespace fs = std::filesystem;

class TavreloCli : public ::testing::Test {
 protected:
  ProgramRunner program_;
};

// The pages' package is built beside the program and must call itself by the same version.
std::string ui_package_version() {
  std::ifstream file(fs::path(TAVRELO_SOURCE_DIR) / "ui" / "package.json");
  return nlohmann::json::parse(file).at("version").get<std::string>();
}

TEST_F(TavreloCli, PrintsItsVersionTheOneThePagesPackageCarries) {
  const auto output = program_.run({"--version"});
  EXPECT_EQ(output.exit_code, 0);
  EXPECT_EQ(output.out, std::string(kVersion) + "\n");
  EXPECT_EQ(ui_package_version(), kVersion);
}

TEST_F(TavreloCli, InvokeAnswersErrorsOnStandardErrorWithExitCodeOne) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"invoke", "no_such_command"}, "", "Command no_such_command not found\n"},
      {{"invoke", "Get_snippets", "{}"}, "", "Command Get_snippets not found\n"},
      {{"invoke", "generate_journal_now"}, "", "ACTIVITY_KEY_MISSING\n"},
      {{"invoke", "telegram_send_text", R"({"text":"1234"})"}, "", "Telegram Bot Token not configured\n"},
      {{"invoke", "stage_attachment_bytes", "{}"}, "", "stage_attachment_bytes expects a raw binary body\n"},
      {{"invoke", "generate_journal_now", "-"}, R"({"limit": 5})", "ACTIVITY_KEY_MISSING\n"},
  };
  for (const auto& c : cases) {
    const auto output = program_.run(c.args, c.input);
    EXPECT_EQ(output.exit_code, 1) << c.args[1];
    EXPECT_EQ(output.err, c.error);
    EXPECT_EQ(output.out, "");
  }
}

TEST_F(TavreloCli, BadUsageExitsWithTwo) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"invoke", "get_snippets", "{oops"}, ""},
      {{"invoke", "get_snippets", "-"}, "{\"pin\": \"hunter2\""},
      {{"invoke", "get_snippets", "{} trailing"}, ""},
      {{"invoke"}, ""},
      {{"--no-such-option"}, ""},
      {{"--now", "yesterday"}, ""},
      {{"invoke", "get_snippets", "--now", "2026-13-01T00:00:00Z"}, ""},
      {{"invoke", "mfa_get_remaining_seconds", "--now", "2603-10-11T11:33:20Z"}, ""},
      {{"--desktop", "other"}, ""},
      {{"--port", "70000"}, ""},
  };
  for (const auto& [args, input] : cases) {
    const auto output = program_.run(args, input);
    EXPECT_EQ(output.exit_code, 2) << args.back();
    EXPECT_NE(output.err, "") << args.back();
    EXPECT_EQ(output.err.find("hunter2"), std::string::npos) << "the argument is never echoed";
  }
}

TEST_F(TavreloCli, InvokeCreatesTheDataFolder) {
  program_.run({"invoke", "get_snippets"});
  EXPECT_TRUE(fs::is_directory(program_.home() / "data/Tavrelo"));

  TempDir chosen;
  program_.run({"invoke", "get_snippets", "{}", "--data-dir", (chosen / "after").string()});
  program_.run({"--data-dir", (chosen / "before").string(), "invoke", "get_snippets"});
  EXPECT_TRUE(fs::is_directory(chosen / "after"));
  EXPECT_TRUE(fs::is_directory(chosen / "before"));

  program_.set_env("XDG_DATA_HOME", "");
  program_.run({"invoke", "get_snippets", "--now", "2026-01-01T09:30:00+02:00"});
  EXPECT_TRUE(fs::is_directory(program_.home() / ".local/share/Tavrelo"));
}

TEST_F(TavreloCli, InvokeKeepsGroupsAndFindsSnippetsAcrossRuns) {
  const auto created = program_.run({"invoke", "add_group_cmd", R"({"name":"Work","description":""})"});
  ASSERT_EQ(created.exit_code, 0) << created.err;
  const auto listed = program_.run({"invoke", "get_groups"});
  EXPECT_NE(listed.out.find(R"("name":"Work")"), std::string::npos);

  // The default snippets are found by keyword with the model server unreachable.
  const auto found = program_.run({"invoke", "get_snippet_summaries_paginated", R"({"search":":sum"})"});
  EXPECT_EQ(found.exit_code, 0);
  EXPECT_NE(found.out.find(R"("keyword":":sum")"), std::string::npos);

  const auto missing = program_.run({"invoke", "get_snippet_detail", R"({"uuid":"none"})"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err, "Query returned no rows\n");
}

TEST_F(TavreloCli, RunsUntilInterruptedOrTerminated) {
  for (const int signal_number : {SIGTERM, SIGINT}) {
    TempDir data;
    const auto folder = data / "Tavrelo";
    const pid_t pid = program_.start({"--data-dir", folder.string(), "--desktop", "sim", "--port", "0",
                                      "--autostart", "--test-control", "--now", "2026-01-01T00:00:00Z"});
    // The folder is made after the signals are taken over, so it tells that the program is ready.
    for (int attempt = 0; attempt < 1000 && !fs::is_directory(folder); ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(fs::is_directory(folder));
    kill(pid, signal_number);
    const auto output = program_.finish(pid);
    EXPECT_EQ(output.exit_code, 0) << strsignal(signal_number);
    // Standard error tells only which desktop runs.
    EXPECT_EQ(output.err, "Desktop: simulated\n");
  }
}

// What the log file holds once `part` has reached it (it is written by a thread of its own).
std::string log_once_it_holds(const fs::path& folder, const std::string& part) {
  std::string text;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::ifstream file(folder / "logs" / "tavrelo.log");
    text.assign(std::istreambuf_iterator<char>(file), {});
    if (text.find(part) != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return text;
}

TEST_F(TavreloCli, ASecondStartHandsItsFilesToTheRunningProgramAndEnds) {
  TempDir data;
  const auto folder = data / "Tavrelo";
  std::ofstream(data / "a.txt") << "a";
  std::ofstream(data / "b.txt") << "b";
  const pid_t primary = program_.start({"--data-dir", folder.string(), "--port", "0", "--autostart"});
  ASSERT_NE(log_once_it_holds(folder, "[STARTUP] Page server listening").find("[STARTUP]"), std::string::npos);

  const auto second = program_.run({"--data-dir", folder.string(), (data / "a.txt").string(),
                                    (data / "missing.txt").string(), (data / "b.txt").string()});
  EXPECT_EQ(second.exit_code, 0) << second.err;
  EXPECT_EQ(second.out, "");  // no page address: no second program ran
  const std::string log = log_once_it_holds(folder, "Single-instance: forwarding");
  EXPECT_NE(log.find("[SINGLE-INSTANCE] Mutex already exists — another Tavrelo is running."), std::string::npos);
  EXPECT_NE(log.find("Single-instance: forwarding 2 file(s) from Open-with"), std::string::npos);

  kill(primary, SIGTERM);
  const auto primary_output = program_.finish(primary);
  EXPECT_EQ(primary_output.exit_code, 0);
  // The page address holds the main window's token: printed only for a test run (--test-control).
  EXPECT_EQ(primary_output.out.find("wt="), std::string::npos) << primary_output.out;
}

// Scripts call `invoke` in loops and file managers start the program to hand it a file: no start
// that shows no window may load the desktop toolkit or the web engine, nor the libraries of the
// features it does not use (speech, HTTP, LAN discovery, the rarer picture formats); loading them is
// most of a start's time. The dynamic loader's own report (LD_DEBUG) names every library the process
// loads, those opened later included.
TEST_F(TavreloCli, StartsThatShowNoWindowLoadNeitherTheDesktopNorLibrariesOfFeaturesTheyDoNotUse) {
  TempDir data;
  const auto running = data / "Tavrelo";
  const auto headless = data / "headless";
  std::ofstream(data / "a.txt") << "a";
  const pid_t primary = program_.start({"--data-dir", running.string(), "--port", "0", "--autostart"});
  ASSERT_NE(log_once_it_holds(running, "[STARTUP] Page server listening").find("[STARTUP]"),
            std::string::npos);

  program_.set_env("LD_DEBUG", "libs");
  struct Start {
    std::vector<std::string> args;
    std::string input;
    bool meets_keyring = false;  // the command line opens the data folder's secrets
  };
  const std::vector<Start> starts = {
      {{"--version"}, ""},
      {{"invoke", "get_preference", R"({"key":"x"})", "--data-dir", headless.string()}, "", true},
      {{"invoke", "set_preference", R"({"key":"x","value":"1"})", "--data-dir", headless.string()}, "", true},
      {{"sim", "--data-dir", headless.string()}, "app notepad.exe\n"},
      {{"--data-dir", running.string(), (data / "a.txt").string()}, ""},
  };
  for (const auto& start : starts) {
    const std::string name = start.args.size() > 1 ? start.args[0] + " " + start.args[1] : start.args[0];
    const auto output = program_.run(start.args, start.input);
    EXPECT_EQ(output.exit_code, 0) << name;
    EXPECT_NE(output.err.find("find library=libc.so.6"), std::string::npos) << name << ": no loader report";
    for (const char* library :
         {"libgtk-3", "libwebkit2gtk", "libjavascriptcoregtk", "libespeak-ng", "libpocketsphinx", "libcurl",
          "libavahi-client", "libtiff", "libwebp", "libsndfile"})
      EXPECT_EQ(output.err.find(library), std::string::npos) << name << " loads " << library;
    if (!start.meets_keyring)
      EXPECT_EQ(output.err.find("libsecret"), std::string::npos) << name << " loads libsecret";
  }

  kill(primary, SIGTERM);
  EXPECT_EQ(program_.finish(primary).exit_code, 0);
}

}  // namespace
}  // namespace tavrelo::testing
