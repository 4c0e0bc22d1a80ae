#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/sim_program_fixture.h"

// The memory and page-log commands as `tavrelo invoke` runs them on the simulated desktop, whose
// 16 GiB are half in use.
namespace tavrelo::testing {
namespace {

class MemoryCli : public SimProgramTest {};

TEST_F(MemoryCli, RamStatusAndTrimAnswerTheSameRecordUnderTheSpeechThreshold) {
  const std::string relaxed = R"({"percentage":50.0,"total_gb":16.0,"used_gb":8.0,"is_throttled":false})"
                              "\n";
  const std::string throttled = R"({"percentage":50.0,"total_gb":16.0,"used_gb":8.0,"is_throttled":true})"
                                "\n";
  EXPECT_EQ(invoke("speech_get_system_ram_status", nlohmann::json::object()), relaxed);
  EXPECT_EQ(invoke("trim_system_memory", nlohmann::json::object()), relaxed);
  invoke("set_preference", {{"key", "speech_ram_threshold"}, {"value", "50"}});
  EXPECT_EQ(invoke("speech_get_system_ram_status", nlohmann::json::object()), throttled);
  EXPECT_EQ(invoke("trim_system_memory", nlohmann::json::object()), throttled);
}

TEST_F(MemoryCli, TheTaskManagerIsNotInstalledOnTheSimulatedDesktop) {
  const auto output = program_.run({"invoke", "open_task_manager", "--data-dir", data_.string()});
  EXPECT_NE(output.exit_code, 0);
  EXPECT_EQ(output.out, "");
  EXPECT_EQ(output.err, "Failed to launch Windows Task Manager: program not found\n");
}

TEST_F(MemoryCli, APageLineLandsInTheLogAsOneLine) {
  EXPECT_EQ(invoke("client_log", {{"level", "warn"}, {"scope", ""}, {"message", "a]\n[b"}}), "null\n");
  std::ifstream file(data_ / "logs" / "tavrelo.log");
  std::ostringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("] [WARN] [FRONTEND] a]\\n[b\n"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace tavrelo::testing
