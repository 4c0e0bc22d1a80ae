#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "database/clipboard_search_index.h"
#include "database/shared_connection.h"
#include "storage_fixture.h"

namespace tavrelo::database::tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view kDropIndex =
    "DROP TRIGGER clipboard_history_search_insert; DROP TRIGGER clipboard_history_search_delete; "
    "DROP TRIGGER clipboard_history_search_update; DROP TABLE clipboard_history_search;";

class SearchIndexMigrationTest : public StorageTest {
 protected:
  // A history written by a version without the index: rows, and no index or triggers.
  void start_with_unindexed_history() {
    start();
    exec(kDropIndex);
    exec("INSERT INTO clipboard_history (content, created_at) VALUES ('first Straße', 't'), ('second', 't')");
    forget_process_state();
  }

  std::vector<std::string> indexed(std::string_view fragment) {
    return texts(
        "SELECT rowid FROM clipboard_history_search WHERE clipboard_history_search MATCH ?1 ORDER BY rowid",
        {"\"" + std::string(fragment) + "\""});
  }

  void expect_index_in_step() {
    exec(
        "INSERT INTO clipboard_history_search(clipboard_history_search, rank) VALUES ('integrity-check', 1)");
  }
};

TEST_F(SearchIndexMigrationTest, AnOlderHistoryIsIndexedOnTheFirstStartOnly) {
  start_with_unindexed_history();
  start();
  EXPECT_THAT(indexed("STR"), ElementsAre("1"));
  EXPECT_THAT(indexed("raß"), ElementsAre("1"));
  EXPECT_THAT(indexed("sec"), ElementsAre("2"));
  expect_index_in_step();

  // Emptied behind its back, a complete index is left alone by the next start: no second fill.
  exec("INSERT INTO clipboard_history_search(clipboard_history_search) VALUES ('delete-all')");
  forget_process_state();
  start();
  EXPECT_THAT(indexed("sec"), IsEmpty());
}

TEST_F(SearchIndexMigrationTest, AnIndexMissingATriggerIsBuiltAnew) {
  start();
  exec("INSERT INTO clipboard_history (content, created_at) VALUES ('kept', 't')");
  exec("DROP TRIGGER clipboard_history_search_insert");
  exec("INSERT INTO clipboard_history (content, created_at) VALUES ('missed', 't')");
  forget_process_state();
  start();
  EXPECT_THAT(indexed("ept"), ElementsAre("1"));
  EXPECT_THAT(indexed("iss"), ElementsAre("2"));
  expect_index_in_step();
  exec("INSERT INTO clipboard_history (content, created_at) VALUES ('later', 't')");
  EXPECT_THAT(indexed("ate"), ElementsAre("3"));
}

TEST_F(SearchIndexMigrationTest, AFailedFillLeavesNoHalfBuiltIndex) {
  start();
  exec(kDropIndex);
  exec("CREATE TABLE clipboard_history_search_data (blocker)");  // the index's own table name is taken
  auto connection = open_direct();
  const Status built = ensure_clipboard_search_index(connection);
  ASSERT_FALSE(built.ok());
  EXPECT_THAT(built.error_text(), ::testing::StartsWith("Failed to create the clipboard search index: "));
  EXPECT_THAT(texts("SELECT name FROM sqlite_master WHERE name LIKE 'clipboard_history_search%'"),
              ElementsAre("clipboard_history_search_data"));
}

}  // namespace
}  // namespace tavrelo::database::tests
