#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "database/blur_list.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "support/temp_dir.h"
#include "utils/clock.h"

namespace tavrelo::testing {

// Storage started in a fresh data folder under a manual process clock, without the command
// router; afterwards the shared connection, the recorded path, the blur list and the clock are back
// to their start state. Header-only: only the test areas that link the database include it.
class StartedStorageTest : public ::testing::Test {
 protected:
  StartedStorageTest() { set_process_clock(clock_); }
  ~StartedStorageTest() override {
    database::shared_connection().clear();
    database::record_database_path(std::nullopt);
    database::load_blurred_items();
    set_process_clock(std::make_shared<RealClock>());
  }

  void SetUp() override {
    const auto report = database::initialize_storage(temp_ / "data");
    ASSERT_TRUE(report.database_ready) << report.error.value_or("");
  }

  TempDir temp_;
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
};

}  // namespace tavrelo::testing
