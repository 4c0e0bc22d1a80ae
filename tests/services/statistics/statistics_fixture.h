#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "commands/router/router.h"
#include "support/commands_on_storage.h"
#include "support/scoped_time_zone.h"
#include "support/temp_dir.h"
#include "utils/clock.h"
#include "utils/json.h"
#include "utils/threads/runtime.h"

namespace tavrelo::testing {

// A started storage with the statistics commands, the clock at 2025-03-05T10:00:00Z and the
// local zone UTC unless a test picks another; rows are seeded by plain statements.
class StatisticsFixture : public ::testing::Test {
 protected:
  StatisticsFixture();
  ~StatisticsFixture() override;
  void SetUp() override;

  Result<Json> call(const std::string& command, Json args = Json::object());
  // The value of a command that must succeed.
  Json ok(const std::string& command, Json args = Json::object());

  void set_now(std::string_view rfc3339);
  // One expansion of snippet `uuid` at `at` (stored as given).
  void expansion(std::string_view at, std::string_view uuid = "u1", std::int64_t characters = 10);
  void expansions(std::string_view at, int count, std::string_view uuid = "u1");
  struct Event {
    std::string occurred_at;
    std::string feature = "clipboard";
    std::string action = "clipboard_reused";
    std::string outcome = "success";
    std::int64_t character_count = 0;
    std::string focus_duration_ms = "NULL";
    std::string duration_ms = "NULL";
    std::string result_count = "NULL";
    int support_context = 0;
  };
  void event(const Event& event, int times = 1);
  struct Snippet {
    std::string uuid;
    std::string group_id = "NULL";  // SQL: NULL or a quoted text
    int enabled = 1;
    int ai_generated = 0;
    bool embedded = false;
    int deleted = 0;
  };
  void snippet(const Snippet& snippet);
  void completed_task(std::string_view completed_at, bool deleted = false);
  static std::string sql_text(std::string_view text);

  TempDir temp_;
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  runtime::Runtime runtime_{2, 2};
  std::unique_ptr<commands::Router> router_;
  ScopedTimeZone zone_{"UTC"};
  int rows_ = 0;
};

}  // namespace tavrelo::testing
