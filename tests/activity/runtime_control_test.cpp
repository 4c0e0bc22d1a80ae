#include "activity/runtime/runtime_control.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "activity/store/activity_database.h"
#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "memory_credential_store.h"
#include "support/temp_dir.h"
#include "utils/rfc3339.h"

namespace tavrelo::activity {
namespace {

using tests::MemoryCredentialStore;

ActivityRuntimeStatus stopped_because(bool enabled, std::string reason) {
  return {enabled, false, false, false, std::move(reason)};
}
const ActivityRuntimeStatus running_status{true, true, true, true, std::nullopt};

class RuntimeControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto report = database::initialize_storage(data.path() / "main");
    ASSERT_TRUE(report.database_ready) << report.error.value_or("");
  }
  ~RuntimeControlTest() override {
    database::shared_connection().clear();
    database::record_database_path(std::nullopt);
  }

  std::optional<std::string> preference(std::string_view key) {
    return database::read_preference(key).value();
  }
  std::filesystem::path activity_file() { return data.path() / "activity" / "activity.db"; }

  testing::TempDir data;
  ManualClock clock{parse_rfc3339("2026-03-10T23:30:00+00:00").value()};
  MemoryCredentialStore credentials;
  int worker_starts = 0;
  ActivityRuntime runtime{clock, credentials, data.path(),
                          [this](std::shared_ptr<ActivityWorkerManager>, ActivityKey) { ++worker_starts; }};
};

TEST_F(RuntimeControlTest, FreshInstallIsNotEnabledAndSaysSo) {
  EXPECT_EQ(runtime.status().value(), stopped_because(false, "not_enabled"));
  EXPECT_EQ(preference("activity_enabled"), "false");
  EXPECT_TRUE(credentials.entries.empty());
  EXPECT_FALSE(std::filesystem::exists(activity_file()));
}

TEST_F(RuntimeControlTest, RefusedConsentCreatesNoKeyAndNoFile) {
  EXPECT_EQ(runtime.enable(false).value(), stopped_because(false, "missing_consent"));
  EXPECT_EQ(preference("activity_consent_granted"), "false");
  EXPECT_TRUE(credentials.entries.empty());
  EXPECT_FALSE(std::filesystem::exists(activity_file()));
}

TEST_F(RuntimeControlTest, EnablingTwiceStartsOneWorkerAndRecordsHealth) {
  EXPECT_EQ(runtime.enable(true).value(), running_status);
  EXPECT_EQ(runtime.enable(true).value(), running_status);
  EXPECT_EQ(worker_starts, 1);
  EXPECT_EQ(preference("activity_enabled"), "true");
  ASSERT_EQ(credentials.entries.count("TavreloActivityKey"), 1U);

  const ActivityKey key(credentials.entries.at("TavreloActivityKey").secret);
  auto database = open_activity_db(activity_file(), key);
  ASSERT_TRUE(database.ok()) << database.error_text();
  auto health = database->connection().prepare("SELECT activity_status, pending_count FROM runtime_health");
  ASSERT_TRUE(health->step().value());
  EXPECT_EQ(health->column_text(0), "running");
  EXPECT_EQ(health->column_int64(1), 0);
}

TEST_F(RuntimeControlTest, RefusingCredentialStoreReportsTheMissingKey) {
  credentials.refuse_writes = true;
  EXPECT_EQ(runtime.enable(true).value(), stopped_because(false, "activity_key_missing"));
  EXPECT_EQ(worker_starts, 0);
  EXPECT_FALSE(std::filesystem::exists(data.path() / "activity" / "activity.key"));
}

TEST_F(RuntimeControlTest, PauseModesSetTheirEndAndAnUnknownModeChangesNothing) {
  ASSERT_TRUE(runtime.enable(true).ok());
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"pause_15_minutes", "2026-03-10T23:45:00+00:00"},
      {"pause_1_hour", "2026-03-11T00:30:00+00:00"},
      {"pause_until_tomorrow", "2026-03-11T00:00:00+00:00"},
  };
  for (const auto& [mode, end] : cases) {
    EXPECT_EQ(runtime.pause(mode).value(), stopped_because(true, "paused")) << mode;
    EXPECT_EQ(parse_rfc3339(preference("activity_pause_until").value()).value(), parse_rfc3339(end).value())
        << mode;
    EXPECT_FALSE(runtime.worker_manager().should_run());
  }
  auto unknown = runtime.pause("pause_forever");
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ(unknown.error_text(), "ACTIVITY_PAUSE_MODE_INVALID");
  EXPECT_EQ(parse_rfc3339(preference("activity_pause_until").value()).value(),
            parse_rfc3339("2026-03-11T00:00:00+00:00").value());
}

TEST_F(RuntimeControlTest, EndedPauseEndsWhenTheStatusIsAskedFor) {
  ASSERT_TRUE(runtime.enable(true).ok());
  ASSERT_TRUE(runtime.pause("pause_15_minutes").ok());
  EXPECT_EQ(runtime.status().value(), stopped_because(true, "paused"));
  clock.advance(std::chrono::minutes(16));
  EXPECT_EQ(runtime.status().value(), running_status);
  EXPECT_TRUE(runtime.worker_manager().should_run());
}

TEST_F(RuntimeControlTest, DisableWorksOverAnUnreadablePauseEnd) {
  ASSERT_TRUE(runtime.enable(true).ok());
  ASSERT_TRUE(database::write_preference("activity_pause_until", "not a time").ok());
  ActivityRuntime fresh{clock, credentials, data.path()};
  auto unreadable = fresh.pause("pause_1_hour");
  ASSERT_FALSE(unreadable.ok());
  EXPECT_EQ(unreadable.error_text(), "ACTIVITY_PAUSE_UNTIL_INVALID");

  EXPECT_EQ(fresh.disable().value(), stopped_because(false, "disabled_by_user"));
  EXPECT_EQ(preference("activity_enabled"), "false");
  EXPECT_EQ(preference("activity_pause_until"), std::nullopt);
  EXPECT_EQ(fresh.worker_manager().stop_reason(), "disabled_by_user");
}

TEST_F(RuntimeControlTest, WorkerThatStoppedItselfIsNotShownRunning) {
  ASSERT_TRUE(runtime.enable(true).ok());
  runtime.worker_manager().stop("ACTIVITY_DB_DECRYPTION_FAILED");
  runtime.worker_manager().release_worker();
  EXPECT_EQ(runtime.status().value(), stopped_because(true, "ACTIVITY_DB_DECRYPTION_FAILED"));
}

}  // namespace
}  // namespace tavrelo::activity
