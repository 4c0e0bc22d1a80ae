#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "activity/store/activity_database.h"
#include "activity/store/activity_key.h"
#include "activity/store/activity_schema.h"
#include "activity/store/runtime_health.h"
#include "memory_credential_store.h"
#include "support/temp_dir.h"

namespace tavrelo::activity {
namespace {

using tests::MemoryCredentialStore;

class ActivityStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path folder() { return activity_folder(data.path()).value(); }
  ActivityKeyStore keys() { return ActivityKeyStore(credentials, folder()); }

  testing::TempDir data;
  MemoryCredentialStore credentials;
};

TEST_F(ActivityStoreTest, KeyIsCreatedOnlyWithConsentAndOnlyOnce) {
  EXPECT_FALSE(keys().ensure(false).key_present);
  EXPECT_TRUE(credentials.entries.empty());

  const ActivityKeyState state = keys().ensure(true);
  EXPECT_TRUE(state.consent_granted);
  EXPECT_TRUE(state.key_present);
  const platform::Credential stored = credentials.entries.at("TavreloActivityKey");
  EXPECT_EQ(stored.user_name, "TavreloApp");
  EXPECT_EQ(stored.secret.size(), 32U);

  (void)keys().ensure(true);
  EXPECT_EQ(credentials.entries.at("TavreloActivityKey").secret, stored.secret);
  EXPECT_EQ(keys().read().value().bytes(), stored.secret);
}

TEST_F(ActivityStoreTest, RefusingStoreLeavesNoKeyAnywhere) {
  credentials.refuse_writes = true;
  const ActivityKeyState state = keys().ensure(true);
  EXPECT_TRUE(state.consent_granted);
  EXPECT_FALSE(state.key_present);
  EXPECT_FALSE(std::filesystem::exists(folder() / "activity.key"));
  ASSERT_FALSE(keys().read().ok());
  EXPECT_EQ(keys().read().error_text(), "ACTIVITY_KEY_MISSING");
}

TEST_F(ActivityStoreTest, KeyFileIsMovedIntoTheStoreAndStillOpensItsDatabase) {
  const std::string file_key = "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWY=";  // 44 characters
  { std::ofstream(folder() / "activity.key", std::ios::binary) << file_key; }
  const auto path = activity_db_path(data.path()).value();
  {
    auto key = keys().read();
    ASSERT_TRUE(key.ok());
    EXPECT_EQ(std::string(key->bytes().begin(), key->bytes().end()), file_key);
    ASSERT_TRUE(open_activity_db(path, *key).ok());
  }
  EXPECT_FALSE(std::filesystem::exists(folder() / "activity.key"));
  const auto& moved = credentials.entries.at("TavreloActivityKey").secret;
  EXPECT_EQ(std::string(moved.begin(), moved.end()), file_key);
  EXPECT_TRUE(open_activity_db(path, keys().read().value()).ok());
}

TEST_F(ActivityStoreTest, OpenCreatesTheTwelveTablesAndRefusesAnotherKey) {
  ASSERT_TRUE(keys().ensure(true).key_present);
  const auto path = activity_db_path(data.path()).value();
  {
    auto database = open_activity_db(path, keys().read().value());
    ASSERT_TRUE(database.ok()) << database.error_text();
    auto tables = database->connection().prepare(
        "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
    std::set<std::string> names;
    while (tables->step().value()) names.insert(tables->column_text(0));
    EXPECT_EQ(names,
              (std::set<std::string>{"activity_notification_rules", "app_exclusion_rules",
                                     "circadian_baselines", "derived_sessions", "evidence_links", "journals",
                                     "pinned_contexts", "privacy_actions", "processing_queue", "raw_events",
                                     "runtime_health", "user_corrections"}));
  }
  const ActivityKey other(std::vector<std::uint8_t>(32, 0x07));
  auto refused = open_activity_db(path, other);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error_text(), "ACTIVITY_DB_DECRYPTION_FAILED");
}

TEST_F(ActivityStoreTest, OlderFileGainsTheColumnsTheScriptAddedSince) {
  const ActivityKey key(std::vector<std::uint8_t>(32, 0x11));
  const auto path = activity_db_path(data.path()).value();
  {
    auto older = EncryptedDatabase::open(path, key.cipher_key());
    ASSERT_TRUE(older.ok());
    ASSERT_TRUE(
        older->connection()
            .execute(
                "CREATE TABLE pinned_contexts (id TEXT PRIMARY KEY, kind TEXT NOT NULL, "
                "label TEXT NOT NULL, pinned_at TEXT NOT NULL);"
                "INSERT INTO pinned_contexts VALUES ('p1', 'app', 'Editor', '2026-01-01T00:00:00+00:00')")
            .ok());
  }
  auto database = open_activity_db(path, key);
  ASSERT_TRUE(database.ok()) << database.error_text();
  auto row = database->connection().prepare("SELECT cumulative_count, label FROM pinned_contexts");
  ASSERT_TRUE(row->step().value());
  EXPECT_EQ(row->column_int64(0), 0) << "added with the script's default";
  EXPECT_EQ(row->column_text(1), "Editor");
}

TEST_F(ActivityStoreTest, PendingQueueIsReadOldestFirstAndAnUnknownWordFailsTheRead) {
  const ActivityKey key(std::vector<std::uint8_t>(32, 0x21));
  auto database = open_activity_db(activity_db_path(data.path()).value(), key);
  ASSERT_TRUE(database.ok());
  auto& connection = database->connection();
  ASSERT_TRUE(
      connection
          .execute("INSERT INTO processing_queue (screenshot_ref_hash, status, created_at, updated_at, "
                   "expires_at, privacy_level) VALUES "
                   "('newer', 'pending', '2026-01-02T00:00:00+00:00', '2026-01-02T00:00:00+00:00', "
                   "'2026-01-09T00:00:00+00:00', 'safe'),"
                   "('done', 'processed', '2026-01-01T00:00:00+00:00', '2026-01-01T00:00:00+00:00', "
                   "'2026-01-08T00:00:00+00:00', 'safe'),"
                   "('older', 'pending', '2026-01-01T00:00:00+00:00', '2026-01-01T00:00:00+00:00', "
                   "'2026-01-08T00:00:00+00:00', 'sensitive')")
          .ok());
  auto pending = list_pending_queue_items(connection, 100);
  ASSERT_TRUE(pending.ok()) << pending.error_text();
  ASSERT_EQ(pending->size(), 2U);
  EXPECT_EQ((*pending)[0].screenshot_ref_hash, "older");
  EXPECT_EQ((*pending)[0].privacy_level, PrivacyLevel::Sensitive);
  EXPECT_EQ((*pending)[1].screenshot_ref_hash, "newer");
  EXPECT_EQ(list_pending_queue_items(connection, 1)->size(), 1U);

  ASSERT_TRUE(
      connection
          .execute("UPDATE processing_queue SET privacy_level = 'public' WHERE screenshot_ref_hash = 'newer'")
          .ok());
  EXPECT_FALSE(list_pending_queue_items(connection, 100).ok());
}

}  // namespace
}  // namespace tavrelo::activity
