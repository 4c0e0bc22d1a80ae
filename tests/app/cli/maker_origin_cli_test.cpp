#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/program_runner.h"
#include "support/temp_dir.h"

// The maker's web host of a run: a test run may point the pages at a fake on loopback, and the
// page policy and the boot document follow it; no other run may move it.
namespace tavrelo::testing {
namespace {

namespace fs = std::filesystem;

class MakerOriginCli : public ::testing::Test {
 protected:
  ProgramRunner program_;
};

// The page server's port once the program has logged it; 0 when it never does.
int logged_port(const fs::path& folder) {
  const std::regex listening(R"(Page server listening on port (\d+))");
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::ifstream file(folder / "logs" / "tavrelo.log");
    const std::string text(std::istreambuf_iterator<char>(file), {});
    std::smatch match;
    if (std::regex_search(text, match, listening)) return std::stoi(match[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

std::size_t occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::string directive(const std::string& policy, const std::string& name) {
  const std::size_t at = policy.find(name + " ");
  if (at == std::string::npos) return {};
  return policy.substr(at, policy.find(';', at) - at);
}

TEST_F(MakerOriginCli, IsRefusedWithoutTheTestControlOrWhenItIsNoOrigin) {
  TempDir data;
  const auto without =
      program_.run({"--data-dir", data.path().string(), "--maker-origin", "http://127.0.0.1:8080"});
  EXPECT_EQ(without.exit_code, 2);
  EXPECT_EQ(without.err, "--maker-origin is for test runs only and needs --test-control\n");
  EXPECT_FALSE(fs::exists(data / "logs")) << "nothing started";

  for (const std::string origin :
       {"127.0.0.1:8080", "ftp://127.0.0.1", "http://127.0.0.1:8080/", "http://127.0.0.1:8080/api",
        "https://user@tavrelo.app", "http://127.0.0.1:0", "http://127.0.0.1:65536", "http://", "https://a b",
        "http://127.0.0.1:80?x"}) {
    const auto output = program_.run({"--test-control", "--maker-origin", origin});
    EXPECT_EQ(output.exit_code, 2) << origin;
    EXPECT_NE(output.err.find("Not an origin"), std::string::npos) << origin << ": " << output.err;
  }
}

TEST_F(MakerOriginCli, TheBootDocumentAndThePolicyNameTheOriginOfTheRun) {
  TempDir data;
  const auto folder = data / "Tavrelo";
  const pid_t pid = program_.start({"--data-dir", folder.string(), "--port", "0", "--autostart",
                                    "--test-control", "--maker-origin", "HTTP://127.0.0.1:45678"});
  const int port = logged_port(folder);
  ASSERT_NE(port, 0);

  httplib::Client client("127.0.0.1", port);
  const auto boot = client.Get("/");
  ASSERT_TRUE(boot);
  EXPECT_EQ(
      occurrences(
          boot->body,
          R"(<meta name="tavrelo-ticket-endpoint" content="http://127.0.0.1:45678/api/submit-ticket" />)"),
      1u);
  const std::string policy = boot->get_header_value("Content-Security-Policy");
  const std::string connect = directive(policy, "connect-src");
  EXPECT_EQ(occurrences(policy, "http://127.0.0.1:45678"), 1u) << policy;
  EXPECT_NE(connect.find(" http://127.0.0.1:45678 "), std::string::npos) << connect;
  EXPECT_EQ(policy.find("tavrelo.app"), std::string::npos) << "the build's host gives way to the run's";

  kill(pid, SIGTERM);
  EXPECT_EQ(program_.finish(pid).exit_code, 0);
}

}  // namespace
}  // namespace tavrelo::testing
