#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/connection.h"
#include "database/storage_init.h"
#include "support/temp_dir.h"

namespace tavrelo::database::tests {

// A data folder in a fresh temporary folder, with every process-wide slot of the storage core
// returned to its start state after each test.
class StorageTest : public ::testing::Test {
 protected:
  void TearDown() override;

  std::filesystem::path database_path() const { return data_dir_ / std::string(kDatabaseFileName); }
  // Runs the start-up storage initialisation on the data folder and expects it to succeed.
  StorageInitReport start(const StorageStartupSteps& steps = {});
  // Empties the process-wide slots, as a new process would have them.
  void forget_process_state();

  // Statements on the published shared connection; they fail the test on error.
  void exec(std::string_view sql);
  std::int64_t count(std::string_view sql);
  // The first column of every row; `bound` fills ?1, ?2, ... in order.
  std::vector<std::string> texts(std::string_view sql, std::initializer_list<std::string_view> bound = {});
  // Column names of `table` in order.
  std::vector<std::string> columns_of(std::string_view table);
  // Opens a separate connection to the database file (for a fixture written before the start).
  Connection open_direct();

  tavrelo::testing::TempDir temp_;
  std::filesystem::path data_dir_ = temp_ / "data";
};

}  // namespace tavrelo::database::tests
