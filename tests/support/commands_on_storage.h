#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "commands/router/registry.h"
#include "commands/router/router.h"
#include "support/temp_dir.h"
#include "utils/clock.h"
#include "utils/json.h"
#include "utils/threads/runtime.h"

namespace tavrelo::testing {

// A data folder in a fresh temporary folder, a manual clock as the process clock and the commands
// `register_commands` adds, behind a router. At the end the runtime is idle and the shared
// connection, the recorded database path, the blur list and the process clock are back to their
// start state.
class CommandsOnStorageTest : public ::testing::Test {
 protected:
  explicit CommandsOnStorageTest(const std::function<void(commands::CommandRegistry&)>& register_commands);
  ~CommandsOnStorageTest() override;

  Result<Json> call(const std::string& command, Json args = Json::object());
  Json ok(const std::string& command, Json args = Json::object());

  TempDir temp_;
  std::filesystem::path data_dir_ = temp_ / "data";
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  runtime::Runtime runtime_{2, 2};
  std::unique_ptr<commands::Router> router_;
};

// The value of a finished command; a failure fails the test and gives null.
Json expect_ok(const std::string& command, Result<Json> result);

}  // namespace tavrelo::testing
