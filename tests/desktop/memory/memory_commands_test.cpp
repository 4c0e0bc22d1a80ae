#include "commands/system/memory_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/preference_store.h"
#include "database/storage_init.h"
#include "platform/sim/sim_desktop.h"
#include "support/commands_on_storage.h"
#include "support/sim_platform.h"

namespace tavrelo::commands {
namespace {

constexpr std::uint64_t kGib = 1ull << 30;

// The memory commands on a simulated desktop with 16 GiB of which 13 are in use.
class MemoryCommandsTest : public testing::CommandsOnStorageTest {
 protected:
  MemoryCommandsTest() : CommandsOnStorageTest(register_memory_commands) {
    desktop_->sim()->set_memory_status({16 * kGib, 3 * kGib});
    set_memory_desktop({std::shared_ptr<platform::SystemInfo>(desktop_, &desktop_->system()),
                        std::shared_ptr<platform::Processes>(desktop_, &desktop_->processes()),
                        desktop_->windows().current_process_id()});
  }
  ~MemoryCommandsTest() override { set_memory_desktop({}); }

  void start_storage() { ASSERT_TRUE(database::initialize_storage(data_dir_).database_ready); }

  testing::TempDir desktop_folder_;
  std::shared_ptr<platform::Platform> desktop_ = testing::make_sim_platform(desktop_folder_, clock_);
};

TEST_F(MemoryCommandsTest, RamStatusUsesTheSpeechThreshold) {
  const Json throttled =
      Json::parse(R"({"percentage":81.3,"total_gb":16.0,"used_gb":13.0,"is_throttled":true})");
  const Json relaxed =
      Json::parse(R"({"percentage":81.3,"total_gb":16.0,"used_gb":13.0,"is_throttled":false})");
  EXPECT_EQ(ok("speech_get_system_ram_status"), throttled) << "before storage: the default of 80";
  start_storage();
  EXPECT_EQ(ok("speech_get_system_ram_status"), throttled) << "nothing stored: the default of 80";
  struct Case {
    std::string stored;
    Json expected;
  };
  const Case cases[] = {
      {"90", relaxed}, {"81.25", throttled}, {"81.3", relaxed}, {"0", relaxed}, {"not a number", throttled}};
  for (const Case& c : cases) {
    ASSERT_TRUE(database::write_preference("speech_ram_threshold", c.stored).ok());
    EXPECT_EQ(ok("speech_get_system_ram_status"), c.expected) << c.stored;
    EXPECT_EQ(ok("trim_system_memory"), c.expected) << c.stored;
  }
}

TEST_F(MemoryCommandsTest, TrimSystemMemoryTrimsOurRenderersThenReportsTheStatus) {
  start_storage();
  auto& sim = *desktop_->sim();
  const auto own = desktop_->windows().current_process_id();
  const auto renderer = sim.add_process("msedgewebview2.exe", own);
  sim.add_process("msedgewebview2.exe", own + 7);
  sim.set_memory_status({16 * kGib, 12 * kGib});
  EXPECT_EQ(ok("trim_system_memory"),
            Json::parse(R"({"percentage":25.0,"total_gb":16.0,"used_gb":4.0,"is_throttled":false})"));
  EXPECT_EQ(sim.trimmed_processes(), (std::vector<platform::ProcessId>{renderer}));
}

TEST_F(MemoryCommandsTest, WithoutADesktopMemoryReadsEmptyAndNothingStarts) {
  set_memory_desktop({});
  EXPECT_EQ(ok("trim_system_memory"),
            Json::parse(R"({"percentage":0.0,"total_gb":0.0,"used_gb":0.0,"is_throttled":false})"));
  EXPECT_EQ(call("open_task_manager").error_text(),
            "Failed to launch Windows Task Manager: no desktop to start it on");
}

TEST_F(MemoryCommandsTest, OpenTaskManagerStartsTheInstalledViewerDetached) {
  auto& sim = *desktop_->sim();
  EXPECT_EQ(call("open_task_manager").error_text(),
            "Failed to launch Windows Task Manager: program not found");
  EXPECT_TRUE(sim.process_launches().empty());

  sim.install_program("taskmgr.exe");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ok("open_task_manager"), Json(nullptr));
  EXPECT_EQ(
      ::testing::internal::GetCapturedStderr(),
      "[INFO] [tavrelo_lib::commands::log_cmds] [SYSTEM] Windows Task Manager launched successfully.\n");
  EXPECT_EQ(sim.process_launches(),
            (std::vector<platform::sim::ProcessLaunch>{{"/sim/programs/taskmgr.exe", {}, true}}));
}

// Finds the viewer, which then will not start.
class UnstartableViewer final : public platform::Processes {
 public:
  std::optional<std::filesystem::path> find_program(std::string_view name) override {
    return "/usr/bin/" + std::string(name);
  }
  Result<int> run_and_wait(const std::filesystem::path&, const std::vector<std::string>&) override {
    return 0;
  }
  Status start_detached(const std::filesystem::path&, const std::vector<std::string>&) override {
    return Error("Permission denied");
  }
  std::string_view task_manager_program() const override { return "viewer"; }
};

TEST_F(MemoryCommandsTest, AFailedStartOfTheViewerIsReported) {
  set_memory_desktop({nullptr, std::make_shared<UnstartableViewer>(), 0});
  EXPECT_EQ(call("open_task_manager").error_text(),
            "Failed to launch Windows Task Manager: Permission denied");
}

}  // namespace
}  // namespace tavrelo::commands
