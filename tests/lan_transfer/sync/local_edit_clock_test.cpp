#include <gtest/gtest.h>

#include "database/groups/group_queries.h"
#include "database/shared_connection.h"
#include "database/snippets/snippet_queries.h"
#include "lan_transfer/support/library_fixture.h"
#include "lan_transfer/sync/sync_merge.h"
#include "lan_transfer/sync/sync_push.h"

namespace tavrelo::lan_transfer {
namespace {

// An edit made here must win over the copy a peer holds, so it raises the record's clock.
class LocalEditClockTest : public testing::LibraryTest {};

TEST_F(LocalEditClockTest, EditingASyncedRecordRaisesItsClockByOne) {
  add_group("g", 4, true);
  add_snippet("s", "k", "g", 7);
  const Status edited = database::shared_connection().with_connection([](database::Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(snippets::Snippet snippet, database::select_snippet_by_uuid(connection, "s"));
    snippet.snippet = "edited";
    TAVRELO_TRY(database::update_snippet_row(connection, snippet));
    TAVRELO_ASSIGN_OR_RETURN(auto groups, database::select_groups(connection));
    for (auto& group : groups) {
      if (group.uuid != "g") continue;
      group.name = "renamed";
      TAVRELO_TRY(database::update_group_row(connection, group));
    }
    return {};
  });
  ASSERT_TRUE(edited.ok()) << edited.error_text();

  auto library = read_synced_library();
  ASSERT_TRUE(library.ok());
  EXPECT_EQ(library->groups, (std::vector<SyncGroup>{{"g", "renamed", "d", 5, false}}));
  EXPECT_EQ(library->snippets, (std::vector<SyncSnippet>{{"s", "n", "k", "edited", "g", 8, false}}));

  // The peer's older copy (clock 7) no longer overwrites the edit.
  ASSERT_TRUE(merge_sync_message({{}, {{"s", "n", "k", "old", "g", 7, false}}}).ok());
  EXPECT_EQ(cell("snippets", "snippet", "s"), "edited");
}

}  // namespace
}  // namespace tavrelo::lan_transfer
