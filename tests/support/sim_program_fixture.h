#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/program_runner.h"

namespace tavrelo::testing {

// One data folder that `tavrelo invoke` fills and `tavrelo sim` types into, run after run.
class SimProgramTest : public ::testing::Test {
 protected:
  // The command's output; a failed run fails the test.
  std::string invoke(const std::string& command, const nlohmann::json& args);
  // Adds a snippet; `changes` are applied to the stored record afterwards.
  void add_snippet(const std::string& keyword, const std::string& text,
                   const nlohmann::json& changes = nlohmann::json::object());
  // The text the script leaves in the focused application.
  std::string sim(const std::string& script);

  ProgramRunner program_;
  TempDir folder_;
  std::filesystem::path data_ = folder_ / "Tavrelo";
};

}  // namespace tavrelo::testing
