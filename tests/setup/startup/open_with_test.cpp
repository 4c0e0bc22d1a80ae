#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/bridge/event_hub.h"
#include "window_model/main_thread.h"
#include "window_model/window_registry.h"
#include "setup/startup/file_arguments.h"
#include "setup/startup/instance_role.h"
#include "setup/windows/main_window.h"
#include "setup/startup/second_instance.h"
#include "setup/startup/startup_files.h"
#include "support/temp_dir.h"
#include "utils/clock.h"
#include "utils/threads/runtime.h"

namespace tavrelo::setup {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

void touch(const fs::path& path) {
  std::ofstream(path) << "x";
}

TEST(FileArguments, OnlyExistingPathsNotBeginningWithAMinusInTheirOrder) {
  tavrelo::testing::TempDir dir;
  touch(dir / "a.txt");
  touch(dir / "-dash.txt");
  touch(dir / "b.txt");
  fs::create_directory(dir / "folder");
  const std::vector<std::string> arguments{(dir / "b.txt").string(),
                                           "--autostart",
                                           (dir / "missing.txt").string(),
                                           "-dash.txt",
                                           "a.txt",
                                           (dir / "folder").string(),
                                           ""};
  EXPECT_EQ(file_arguments(arguments, dir.path()),
            (std::vector<std::string>{(dir / "b.txt").string(), "a.txt", (dir / "folder").string()}));
  // A relative path is looked up from this process's working folder only.
  EXPECT_TRUE(file_arguments(std::vector<std::string>{"a.txt"}, dir / "folder").empty());
}

TEST(FileArguments, AutostartIsTheExactArgument) {
  EXPECT_TRUE(started_at_logon(std::vector<std::string>{"x", "--autostart"}));
  EXPECT_FALSE(started_at_logon(std::vector<std::string>{"--autostart=1", "--Autostart", "autostart"}));
}

TEST(PrimaryWindowHandle, ParsesOneSignedDecimalAndRejectsTheRest) {
  const struct {
    std::string text;
    std::optional<std::int64_t> handle;
  } cases[] = {
      {"4242", 4242},
      {"  +17\n", 17},
      {"-9", -9},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", std::nullopt},
      {"0", std::nullopt},
      {"-0", std::nullopt},
      {"", std::nullopt},
      {"12ab", std::nullopt},
      {"+-1", std::nullopt},
      {"0x10", std::nullopt},
      {"1 2", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_window_handle(c.text), c.handle);
  }
  tavrelo::testing::TempDir dir;
  EXPECT_EQ(read_primary_window_handle(dir.path()), std::nullopt);
  write_primary_hwnd_file(dir.path(), 77);
  EXPECT_EQ(read_primary_window_handle(dir.path()), 77);
}

TEST(LaunchInbox, LaunchesBeforeTheConnectionWaitAndAllArriveInOrder) {
  LaunchInbox inbox;
  auto handler = inbox.handler();
  handler({{"tavrelo", "first"}, "/"});
  std::vector<std::string> received;
  inbox.connect([&](host::InstanceLaunch launch) { received.push_back(launch.argv.at(1)); });
  handler({{"tavrelo", "second"}, "/"});
  inbox.disconnect();
  handler({{"tavrelo", "third"}, "/"});
  EXPECT_EQ(received, (std::vector<std::string>{"first", "second"}));
}

// The main window on the headless registry, the page's event stream, and what the forwarded
// start asked of the window side.
class OpenWithTest : public ::testing::Test {
 protected:
  OpenWithTest() {
    touch(dir_ / "one.txt");
    touch(dir_ / "two.txt");
    create_main();
  }

  void create_main() {
    host::WindowOptions options;
    options.label = "main";
    options.visible = false;
    ASSERT_TRUE(windows_.create(options).ok());
  }

  SecondInstanceTargets targets() {
    return {windows_, events_, [this](std::string_view label) { cancelled_.emplace_back(label); },
            [this]() -> Result<bool> {
              if (windows_.exists("main")) return false;
              create_main();
              return true;
            }};
  }

  std::vector<Json> file_requests() {
    RealClock clock;
    std::vector<Json> payloads;
    while (auto event = stream_->next(clock, Clock::Duration::zero()))
      if (event->name == kFileOpenRequestEvent) payloads.push_back(event->payload);
    return payloads;
  }

  bool shown_and_focused() const {
    auto state = windows_.state("main");
    return state && state->visible && state->focused && !state->minimized;
  }

  tavrelo::testing::TempDir dir_;
  host::WindowRegistry windows_;
  host::EventHub events_;
  std::shared_ptr<host::EventSubscription> stream_ = events_.subscribe("main");
  std::vector<std::string> cancelled_;
};

TEST_F(OpenWithTest, ASecondStartWithFilesBringsTheWindowBackAndSendsTheExistingOnesOnce) {
  ASSERT_TRUE(windows_.show("main").ok());
  ASSERT_TRUE(windows_.minimize("main").ok());
  handle_second_instance(targets(), {{"tavrelo", (dir_ / "one.txt").string(), (dir_ / "gone.txt").string(),
                                      "--autostart", (dir_ / "two.txt").string()},
                                     "/elsewhere"});
  EXPECT_TRUE(shown_and_focused());
  EXPECT_EQ(cancelled_, std::vector<std::string>{"main"});
  EXPECT_EQ(file_requests(),
            std::vector<Json>{Json::array({(dir_ / "one.txt").string(), (dir_ / "two.txt").string()})});
  // The page may read what it was sent, and nothing the start named that was not sent.
  EXPECT_TRUE(windows_.was_handed_over("main", (dir_ / "one.txt").string()));
  EXPECT_TRUE(windows_.was_handed_over("main", (dir_ / "two.txt").string()));
  EXPECT_FALSE(windows_.was_handed_over("main", (dir_ / "gone.txt").string()));
}

TEST_F(OpenWithTest, ASecondStartWithoutFilesOnlyBringsTheWindowBack) {
  handle_second_instance(targets(), {{"tavrelo"}, "/"});
  EXPECT_TRUE(shown_and_focused());
  EXPECT_TRUE(file_requests().empty());
}

TEST_F(OpenWithTest, AMainWindowClosedForIdlenessIsBuiltAgainBeforeTheFilesGo) {
  ASSERT_TRUE(windows_.destroy("main").ok());
  stream_ = events_.subscribe("main");
  handle_second_instance(targets(), {{"tavrelo", (dir_ / "one.txt").string()}, "/"});
  EXPECT_TRUE(shown_and_focused());
  EXPECT_EQ(file_requests().size(), 1u);
}

TEST_F(OpenWithTest, AMainWindowThatCannotBeHadDropsTheFiles) {
  SecondInstanceTargets failing = targets();
  failing.recreate_main_window = []() -> Result<bool> { return Error("no windows"); };
  ::testing::internal::CaptureStderr();
  handle_second_instance(failing, {{"tavrelo", (dir_ / "one.txt").string()}, "/"});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[ERROR] [tavrelo_lib] [SINGLE-INSTANCE] Failed to resolve/create main window: no windows\n");
  EXPECT_TRUE(file_requests().empty());
}

// Start-up files wait 800 ms on the runtime's clock, then reach the page through the main thread.
class StartupFilesTest : public OpenWithTest {
 protected:
  ~StartupFilesTest() override { main_.quit(); }

  // Whatever the main thread was handed so far has run.
  void settle_main_thread() {
    (void)main_.run_on_main_and_wait([] {});
  }

  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  runtime::Runtime runtime_{1, 1, clock_};
  host::MainThread main_;
  std::jthread main_loop_{[this] { main_.run(); }};
};

TEST_F(StartupFilesTest, FilesReachThePageAfterTheDelayAndBringTheWindowUp) {
  StartupFiles startup(windows_, events_, main_, runtime_);
  const std::vector<std::string> arguments{"--autostart", (dir_ / "one.txt").string()};
  startup.handle(arguments);
  EXPECT_FALSE(windows_.is_visible("main").value());
  clock_->advance(799ms);
  runtime_.wait_idle();
  EXPECT_TRUE(file_requests().empty());
  settle_main_thread();
  EXPECT_TRUE(file_requests().empty());
  clock_->advance(1ms);
  // The timer hands the delivery to a worker, the worker to the main thread.
  std::vector<Json> delivered;
  for (int attempt = 0; attempt < 2000 && delivered.empty(); ++attempt) {
    std::this_thread::sleep_for(1ms);
    runtime_.wait_idle();
    settle_main_thread();
    delivered = file_requests();
  }
  EXPECT_TRUE(shown_and_focused());
  EXPECT_EQ(delivered, std::vector<Json>{Json::array({(dir_ / "one.txt").string()})});
  EXPECT_TRUE(windows_.was_handed_over("main", (dir_ / "one.txt").string()));
}

TEST_F(StartupFilesTest, WithoutFilesTheWindowShowsUnlessStartedAtLogOn) {
  const struct {
    std::vector<std::string> arguments;
    bool shown;
  } cases[] = {
      {{}, true},
      {{"-x", (dir_ / "missing").string()}, true},
      {{"--autostart"}, false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(windows_.hide("main").ok());
    StartupFiles startup(windows_, events_, main_, runtime_);
    startup.handle(c.arguments);
    EXPECT_EQ(windows_.is_visible("main").value(), c.shown);
  }
}

}  // namespace
}  // namespace tavrelo::setup
