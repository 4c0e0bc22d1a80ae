#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clipboard/history/history_cache.h"
#include "commands/system/system_commands.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "database/user_data.h"
#include "embeddings/vector_cache.h"
#include "snippets/snippet_hooks.h"
#include "snippets/snippet_list_caches.h"
#include "snippets/trigger_snapshot.h"
#include "support/commands_on_storage.h"
#include "support/recorded_events.h"
#include "support/shared_sql.h"

namespace tavrelo::database::tests {
namespace {

using tavrelo::testing::execute_shared_sql;
using tavrelo::testing::first_column_texts;

class RecordingSink final : public services::EventSink {
 public:
  void emit_all(std::string_view event, const Json& payload) override { events.record(event, payload); }
  tavrelo::testing::RecordedEvents events;
};

// Rows per table.
using TableCounts = std::map<std::string, std::string>;

// A library of 3 snippets in 2 groups, a chat, a clipboard history and settings, with every cache
// in front of them filled.
class ClearDataTest : public tavrelo::testing::CommandsOnStorageTest {
 protected:
  ClearDataTest() : CommandsOnStorageTest(commands::register_system_commands) {
    services::set_event_sink(sink_);
  }
  ~ClearDataTest() override {
    runtime_.wait_idle();
    services::set_event_sink(nullptr);
    embeddings::embedding_cache().reset();
    services::invalidate_snippet_list_cache();
    services::invalidate_group_list_cache();
    clipboard::history_page_caches().drop_page_cache();
  }

  void SetUp() override {
    ASSERT_TRUE(initialize_storage(data_dir_).database_ready);
    execute_shared_sql("DELETE FROM snippets; DELETE FROM groups");  // the seeded companion rows
    execute_shared_sql(
        "INSERT INTO groups (uuid, name, created_at, modified_at) VALUES "
        "('g1', 'Work', 't', 't'), ('g2', 'Home', 't', 't');"
        "INSERT INTO snippets (uuid, name, keyword, snippet, group_id, created_at, modified_at) VALUES "
        "('s1', 'a', ':a', 'x', 'g1', 't', 't'), ('s2', 'b', ':b', 'y', 'g1', 't', 't'), "
        "('s3', 'c', ':c', 'z', 'g2', 't', 't');"
        "INSERT INTO chat_history (role, content, created_at) VALUES ('user', 'hi', 't'), ('assistant', "
        "'yo', 't');"
        "INSERT INTO clipboard_history (content, created_at) VALUES ('copied', 't'), ('again', 't');"
        "INSERT INTO preferences (key, value) VALUES ('language', 'id');");
    before_ = counts();
    embeddings::embedding_cache().replace_all_and_mark_ready({{"s1", {1.0f, 0.0f}}});
    services::snippet_page_cache().store("page", {}, services::snippet_page_cache().generation());
    services::group_list_cache().store(std::string(services::kGroupListCacheKey), {},
                                       services::group_list_cache().generation());
    clipboard::history_page_caches().store_page("clipboard_page", {},
                                                clipboard::history_page_caches().page_generation());
  }

  TableCounts counts() {
    TableCounts counts;
    for (const char* table : {"snippets", "groups", "chat_history", "clipboard_history", "preferences"}) {
      const auto values = first_column_texts("SELECT COUNT(*) FROM " + std::string(table));
      counts[table] = values.empty() ? "?" : values.front();
    }
    return counts;
  }

  std::shared_ptr<RecordingSink> sink_ = std::make_shared<RecordingSink>();
  TableCounts before_;
};

TEST_F(ClearDataTest, ClearingAllDataEmptiesTheLibraryAndKeepsHistoryAndSettings) {
  const auto trigger_generation = services::trigger_snapshot_cache().generation();
  EXPECT_EQ(ok("clear_all_data"), Json(nullptr));

  TableCounts emptied = before_;
  emptied["snippets"] = emptied["groups"] = emptied["chat_history"] = "0";
  EXPECT_EQ(counts(), emptied);
  EXPECT_EQ(before_["clipboard_history"], "2");
  EXPECT_EQ(first_column_texts("SELECT value FROM preferences WHERE key = 'language'"),
            std::vector<std::string>{"id"});
  EXPECT_EQ(embeddings::embedding_cache().snapshot().value()->size(), 0u);
  EXPECT_GT(services::trigger_snapshot_cache().generation(), trigger_generation);
  EXPECT_FALSE(services::snippet_page_cache().lookup("page"));
  EXPECT_FALSE(services::group_list_cache().lookup(std::string(services::kGroupListCacheKey)));
  EXPECT_FALSE(clipboard::history_page_caches().lookup_page("clipboard_page"));
  EXPECT_EQ(sink_->events.all(),
            (std::vector<std::pair<std::string, Json>>{{"tavrelo:snippets-updated", Json(nullptr)},
                                                       {"tavrelo:groups-updated", Json(nullptr)}}));
}

TEST_F(ClearDataTest, AFailedDeletionLeavesAllThreeTablesAndEveryCacheAsTheyWere) {
  execute_shared_sql(
      "CREATE TRIGGER keep_chat BEFORE DELETE ON chat_history BEGIN SELECT RAISE(ABORT, 'chat is kept'); "
      "END");
  const auto trigger_generation = services::trigger_snapshot_cache().generation();

  EXPECT_EQ(call("clear_all_data").error_text(), "chat is kept");
  EXPECT_EQ(counts(), before_);
  EXPECT_EQ(embeddings::embedding_cache().snapshot().value()->size(), 1u);
  EXPECT_EQ(services::trigger_snapshot_cache().generation(), trigger_generation);
  EXPECT_TRUE(services::snippet_page_cache().lookup("page"));
  EXPECT_TRUE(clipboard::history_page_caches().lookup_page("clipboard_page"));
  EXPECT_TRUE(sink_->events.all().empty());

  // The lock and the transaction are released: the next clear goes through.
  execute_shared_sql("DROP TRIGGER keep_chat");
  ASSERT_TRUE(commands::clear_user_data().ok());
  EXPECT_EQ(counts()["chat_history"], "0");
}

TEST_F(ClearDataTest, WithoutADatabaseNothingIsClearedOrSent) {
  shared_connection().clear();
  EXPECT_EQ(call("clear_all_data").error_text(), "Database not initialized");
  EXPECT_EQ(delete_user_data().error_text(), "Database not initialized");
  EXPECT_EQ(embeddings::embedding_cache().snapshot().value()->size(), 1u);
  EXPECT_TRUE(sink_->events.all().empty());
}

}  // namespace
}  // namespace tavrelo::database::tests
