#include <gtest/gtest.h>

#include <fstream>

#include "database/groups/group_queries.h"
#include "database/shared_connection.h"
#include "snippets/group_store.h"
#include "snippets/snippet_list_caches.h"
#include "snippets/snippet_store.h"
#include "snippets/trigger_snapshot.h"
#include "snippet_fixture.h"

namespace tavrelo::snippets::tests {
namespace {

namespace fs = std::filesystem;

Group group(std::string uuid, std::string name, bool pinned = false, std::int64_t order = 0) {
  Group g;
  g.uuid = std::move(uuid);
  g.name = std::move(name);
  g.is_pinned = pinned;
  g.sort_order = order;
  g.created_at = "2026-01-01T00:00:00+00:00";
  g.modified_at = g.created_at;
  return g;
}

std::vector<Group> numbered_groups(int count, const std::string& prefix = "g") {
  std::vector<Group> list;
  for (int i = 0; i < count; ++i)
    list.push_back(group(prefix + std::to_string(i), "name " + std::to_string(i)));
  return list;
}

class GroupTest : public SnippetTest {
 protected:
  void SetUp() override {
    start();
    exec("DELETE FROM groups");
  }

  std::vector<std::string> listed_uuids() {
    auto groups = services::list_groups();
    EXPECT_TRUE(groups.ok()) << groups.error_text();
    std::vector<std::string> uuids;
    if (groups.ok())
      for (const auto& g : *groups) uuids.push_back(g.uuid);
    return uuids;
  }

  // A snippet in `group_uuid`, with one attachment file and one analytics row.
  std::string member(const std::string& keyword, const std::string& group_uuid) {
    Snippet snippet = stored(keyword);
    exec("UPDATE snippets SET group_id = '" + group_uuid + "' WHERE uuid = '" + snippet.uuid + "'");
    fs::create_directories(attachments() / snippet.uuid);
    std::ofstream(attachments() / snippet.uuid / "f.txt") << "x";
    return snippet.uuid;
  }

  void clear_recordings() {
    host_->clear();
    host_->reregistrations = 0;
    host_->forgotten_embeddings.clear();
  }

  static std::vector<std::string> group_events() { return {"tavrelo:groups-updated", "cache:invalidated"}; }
  static std::vector<std::string> group_and_snippet_events() {
    return {"tavrelo:groups-updated", "cache:invalidated", "tavrelo:snippets-updated", "cache:invalidated"};
  }
};

// ----- store -----

TEST_F(GroupTest, ListsPinnedFirstThenByOrderThenByNameBytes) {
  for (const auto& g : {group("u1", "b", false, 0), group("u2", "a", true, 9), group("u3", "Z", true, 9),
                        group("u4", "c", true, 1), group("u5", "a", false, -1)})
    ASSERT_TRUE(services::insert_group(g).ok());
  EXPECT_EQ(listed_uuids(), (std::vector<std::string>{"u4", "u3", "u2", "u5", "u1"}));
}

TEST_F(GroupTest, NullPinOrderOrSyncReadAsZeroButNullRequiredColumnsFailTheList) {
  exec(
      "INSERT INTO groups (uuid, name, description, enabled, created_at, modified_at, is_pinned, sort_order, "
      "sync_enabled) VALUES ('n', 'n', '', 1, 'c', 'm', NULL, NULL, NULL)");
  auto groups = services::list_groups();
  ASSERT_TRUE(groups.ok()) << groups.error_text();
  EXPECT_FALSE(groups->front().is_pinned);
  EXPECT_EQ(groups->front().sort_order, 0);
  EXPECT_FALSE(groups->front().sync_enabled);

  exec("UPDATE groups SET enabled = NULL");
  EXPECT_EQ(services::list_groups().error_text(), "Invalid column type Null at index: 3, name: enabled");
  exec("UPDATE groups SET enabled = 1, description = NULL");
  EXPECT_EQ(services::list_groups().error_text(), "Invalid column type Null at index: 2, name: description");
}

TEST_F(GroupTest, InsertClearsTheTriggerSnapshotAndReportsADuplicate) {
  const auto before = services::trigger_snapshot_cache().generation();
  ASSERT_TRUE(services::insert_group(group("dup", "x")).ok());
  EXPECT_GT(services::trigger_snapshot_cache().generation(), before);
  const auto after = services::trigger_snapshot_cache().generation();
  EXPECT_EQ(services::insert_group(group("dup", "y")).error_text(), "UNIQUE constraint failed: groups.uuid");
  EXPECT_EQ(services::trigger_snapshot_cache().generation(), after);
}

TEST_F(GroupTest, RestoreInsertsOnlyNewUuidsInChunksAndCountsThem) {
  EXPECT_EQ(*services::restore_groups({}), 0);
  EXPECT_EQ(*services::restore_groups(numbered_groups(120)), 120);
  EXPECT_EQ(count("SELECT COUNT(*) FROM groups"), 120);

  auto again = numbered_groups(3);  // g0..g2 exist; their stored names stay
  for (auto& g : again) g.name = "changed";
  again.push_back(group("fresh", "fresh"));
  EXPECT_EQ(*services::restore_groups(again), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM groups WHERE name = 'changed'"), 0);
}

TEST_F(GroupTest, RestoreFailsWholeWhenAChunkFailsInsteadOfDroppingIt) {
  exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON groups WHEN NEW.name = 'boom' BEGIN SELECT RAISE(ABORT, "
      "'refused'); "
      "END");
  auto list = numbered_groups(60);
  list[55] = group("bad", "boom");  // in the second chunk
  EXPECT_EQ(services::restore_groups(list).error_text(), "refused");
  EXPECT_EQ(count("SELECT COUNT(*) FROM groups"), 0);  // the first chunk is rolled back too
}

// ----- commands -----

TEST_F(GroupTest, GetGroupsReadsOnceUntilAGroupWrite) {
  ASSERT_TRUE(services::insert_group(group("a", "a")).ok());
  EXPECT_EQ(ok("get_groups").size(), 1u);
  exec("INSERT INTO groups (uuid, name, created_at, modified_at) VALUES ('behind', 'x', 'c', 'm')");
  EXPECT_EQ(ok("get_groups").size(), 1u);  // from the cache
  ok("toggle_pin_group_cmd", {{"uuid", "a"}, {"isPinned", true}});
  const Json listed = ok("get_groups");
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(
      listed[0].dump(),
      R"({"uuid":"a","name":"a","description":"","enabled":true,"is_pinned":true,"sort_order":0,)"
      R"("sync_enabled":false,"created_at":"2026-01-01T00:00:00+00:00","modified_at":"2026-01-01T00:00:00+00:00"})");
}

TEST_F(GroupTest, AFailedReadIsReportedAndNotCached) {
  exec(
      "INSERT INTO groups (uuid, name, description, enabled, created_at, modified_at) VALUES ('x', 'x', '', "
      "NULL, "
      "'c', 'm')");
  EXPECT_EQ(call("get_groups").error_text(), "Invalid column type Null at index: 3, name: enabled");
  exec("UPDATE groups SET enabled = 1");
  EXPECT_EQ(ok("get_groups").size(), 1u);
}

TEST_F(GroupTest, AddCreatesAFreshGroupAndTellsTheWindows) {
  const Json created = ok("add_group_cmd", {{"name", ""}, {"description", "d"}});
  EXPECT_EQ(created["uuid"].get<std::string>().size(), 36u);
  EXPECT_EQ(created["sync_enabled"], false);
  EXPECT_EQ(created["created_at"], created["modified_at"]);
  EXPECT_TRUE(created["created_at"].get<std::string>().ends_with("+00:00"));
  EXPECT_EQ(event_names(*host_), group_events());
  EXPECT_EQ(host_->events()[1].second, (Json{{"surface", "groups"}}));

  const Json synced = ok("add_group_cmd", {{"name", "s"}, {"description", ""}, {"syncEnabled", true}});
  EXPECT_EQ(synced["sync_enabled"], true);
  EXPECT_EQ(ok("get_groups").size(), 2u);
}

TEST_F(GroupTest, UpdateStoresThePagesFieldsButNeverCreatedAt) {
  ASSERT_TRUE(services::insert_group(group("u", "old")).ok());
  ok("get_groups");
  Json page =
      Json{{"uuid", "u"},      {"name", "new"},           {"description", "d"},
           {"enabled", false}, {"created_at", "ignored"}, {"modified_at", "2026-05-05T00:00:00.000Z"}};
  clear_recordings();
  EXPECT_EQ(ok("update_group_cmd", {{"group", page}}), Json(nullptr));
  const Json stored = ok("get_groups")[0];
  EXPECT_EQ(stored["name"], "new");
  EXPECT_EQ(stored["enabled"], false);
  EXPECT_EQ(stored["is_pinned"], false);  // absent fields take their defaults
  EXPECT_EQ(stored["created_at"], "2026-01-01T00:00:00+00:00");
  EXPECT_EQ(stored["modified_at"], "2026-05-05T00:00:00.000Z");
  EXPECT_EQ(event_names(*host_), group_events());

  page["uuid"] = "nobody";
  EXPECT_EQ(ok("update_group_cmd", {{"group", page}}), Json(nullptr));
  page.erase("created_at");
  EXPECT_EQ(call("update_group_cmd", {{"group", page}}).error_text(),
            "invalid args `group` for command `update_group_cmd`: missing field `created_at`");
}

TEST_F(GroupTest, PinningChangesNeitherModifiedAtNorOrder) {
  ASSERT_TRUE(services::insert_group(group("u", "n", false, 7)).ok());
  ok("toggle_pin_group_cmd", {{"uuid", "u"}, {"isPinned", true}});
  EXPECT_EQ(column("SELECT is_pinned || ' ' || sort_order || ' ' || modified_at FROM groups"),
            std::vector<std::string>{"1 7 2026-01-01T00:00:00+00:00"});
}

TEST_F(GroupTest, ReorderSetsOnlyTheGivenPairsAcrossChunks) {
  ASSERT_TRUE(services::restore_groups(numbered_groups(121)).ok());
  Json updates = Json::array();
  for (int i = 0; i < 120; ++i) updates.push_back(Json::array({"g" + std::to_string(i), 1000 - i}));
  updates.push_back(Json::array({"unknown", 5}));
  clear_recordings();
  EXPECT_EQ(ok("update_group_order_cmd", {{"updates", updates}}), Json(nullptr));
  EXPECT_EQ(count("SELECT sort_order FROM groups WHERE uuid = 'g0'"), 1000);
  EXPECT_EQ(count("SELECT sort_order FROM groups WHERE uuid = 'g119'"), 881);
  EXPECT_EQ(count("SELECT sort_order FROM groups WHERE uuid = 'g120'"), 0);
  EXPECT_EQ(event_names(*host_), group_events());

  clear_recordings();
  EXPECT_EQ(ok("update_group_order_cmd", {{"updates", Json::array()}}), Json(nullptr));
  EXPECT_EQ(event_names(*host_), group_events());
}

TEST_F(GroupTest, ReorderRejectsMalformedPairsBeforeTouchingAnything) {
  for (const Json& updates : {Json::array({Json::array({"a"})}), Json::array({Json::array({"a", "1"})}),
                              Json::array({Json::array({"a", 1, 2})}), Json::array({"a"})}) {
    EXPECT_FALSE(call("update_group_order_cmd", {{"updates", updates}}).ok()) << updates.dump();
  }
  EXPECT_TRUE(host_->events().empty());
}

TEST_F(GroupTest, DeletingAGroupKeepsItsSnippetsWithoutAGroup) {
  ASSERT_TRUE(services::insert_group(group("g", "g")).ok());
  const std::string uuid = member("kept", "g");
  clear_recordings();
  ok("delete_group_cmd", {{"uuid", "g"}, {"deleteSnippets", false}});
  EXPECT_EQ(count("SELECT COUNT(*) FROM groups"), 0);
  EXPECT_EQ(column("SELECT group_id FROM snippets"), std::vector<std::string>{"<null>"});
  EXPECT_TRUE(fs::exists(attachments() / uuid));
  EXPECT_EQ(event_names(*host_), group_events());
  EXPECT_EQ(host_->reregistrations, 0);
  EXPECT_EQ(ok("delete_group_cmd", {{"uuid", "nobody"}, {"deleteSnippets", true}}), Json(nullptr));
}

TEST_F(GroupTest, DeletingAGroupWithItsSnippetsRemovesEverythingKeptAboutThem) {
  ASSERT_TRUE(services::insert_group(group("g", "g")).ok());
  ASSERT_TRUE(services::insert_group(group("elsewhere", "elsewhere")).ok());
  const std::string a = member("a", "g");
  const std::string b = member("b", "g");
  const std::string other = member("other", "elsewhere");
  EXPECT_EQ(services::refresh_snippet_cache()->summaries.size(), 3u);
  ASSERT_EQ(count("SELECT COUNT(*) FROM analytics_events"), 3);
  ok("get_snippet_summaries_paginated");
  clear_recordings();

  ok("delete_group_cmd", {{"uuid", "g"}, {"deleteSnippets", true}});
  EXPECT_EQ(column("SELECT uuid FROM snippets"), std::vector<std::string>{other});
  EXPECT_EQ(column("SELECT uuid FROM groups"), std::vector<std::string>{"elsewhere"});
  EXPECT_FALSE(fs::exists(attachments() / a));
  EXPECT_FALSE(fs::exists(attachments() / b));
  EXPECT_TRUE(fs::exists(attachments() / other));
  EXPECT_EQ(count("SELECT COUNT(*) FROM analytics_events"), 1);
  auto forgotten = host_->forgotten_embeddings;
  std::sort(forgotten.begin(), forgotten.end());
  auto expected = std::vector<std::string>{a, b};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(forgotten, expected);
  EXPECT_EQ(host_->reregistrations, 1);
  EXPECT_EQ(services::refresh_snippet_cache()->summaries.size(), 1u);
  EXPECT_EQ(services::snippet_page_cache().size(), 0u);
  EXPECT_EQ(event_names(*host_), group_and_snippet_events());
  EXPECT_EQ(host_->events()[3].second, (Json{{"surface", "snippets"}}));
}

TEST_F(GroupTest, DeletingTheSnippetsOfAGroupKeepsTheGroupAndCountsThem) {
  ASSERT_TRUE(services::insert_group(group("g", "g")).ok());
  member("a", "g");
  member("b", "g");
  ok("get_groups");
  clear_recordings();
  EXPECT_EQ(ok("delete_snippets_in_group_cmd", {{"groupUuid", "g"}}), Json(2));
  EXPECT_EQ(count("SELECT COUNT(*) FROM groups"), 1);
  EXPECT_EQ(services::group_list_cache().size(), 1u);  // the group list is unchanged
  EXPECT_EQ(event_names(*host_), change_events());

  clear_recordings();
  EXPECT_EQ(ok("delete_snippets_in_group_cmd", {{"groupUuid", "g"}}), Json(0));
  EXPECT_EQ(event_names(*host_), change_events());
}

TEST_F(GroupTest, AFailedDeleteSendsNothing) {
  ASSERT_TRUE(services::insert_group(group("g", "g")).ok());
  member("a", "g");
  exec("CREATE TRIGGER keep BEFORE DELETE ON groups BEGIN SELECT RAISE(ABORT, 'kept'); END");
  clear_recordings();
  EXPECT_EQ(call("delete_group_cmd", {{"uuid", "g"}, {"deleteSnippets", false}}).error_text(), "kept");
  EXPECT_TRUE(host_->events().empty());
  EXPECT_EQ(column("SELECT group_id FROM snippets"), std::vector<std::string>{"<null>"});  // detached first
  exec("UPDATE snippets SET group_id = 'g'");
  // The snippets went first and stay deleted; the group stays.
  EXPECT_EQ(call("delete_group_cmd", {{"uuid", "g"}, {"deleteSnippets", true}}).error_text(), "kept");
  EXPECT_EQ(count("SELECT COUNT(*) FROM snippets"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM groups"), 1);
  EXPECT_TRUE(host_->events().empty());
}

TEST_F(SnippetTest, GroupCommandsFailWithoutStorageExceptAnEmptyReorder) {
  EXPECT_EQ(call("get_groups").error_text(), "Database not initialized");
  EXPECT_EQ(call("add_group_cmd", {{"name", "n"}, {"description", ""}}).error_text(),
            "Database not initialized");
  EXPECT_EQ(call("delete_snippets_in_group_cmd", {{"groupUuid", "g"}}).error_text(),
            "Database not initialized");
  EXPECT_TRUE(call("update_group_order_cmd", {{"updates", Json::array()}}).ok());
}

}  // namespace
}  // namespace tavrelo::snippets::tests
