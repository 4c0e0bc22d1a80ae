#include "lan_transfer/sync/sync_merge.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>

#include "database/shared_connection.h"
#include "lan_transfer/support/library_fixture.h"

namespace tavrelo::lan_transfer {
namespace {

using tavrelo::testing::first_column_texts;

// The manual clock's start, as the merge writes it.
constexpr std::string_view kMergeTime = "2026-01-01T00:00:00+00:00";

class SyncMergeTest : public testing::LibraryTest {
 protected:
  static MergeOutcome merged(const SyncMessage& message) {
    auto outcome = merge_sync_message(message);
    EXPECT_TRUE(outcome.ok()) << outcome.error_text();
    return outcome.ok() ? *outcome : MergeOutcome{};
  }
};

TEST_F(SyncMergeTest, OnlyAGreaterClockReplacesOrCreatesARow) {
  add_group("g-local", 5, true);
  add_snippet("s-local", "kw-local", "g-local", 5);
  const struct {
    std::string uuid;
    std::int64_t incoming;
    bool written;
  } cases[] = {
      {"g-local", 4, false}, {"g-local", 5, false}, {"g-local", 6, true},
      {"g-new", -1, false},  {"g-new", 0, true},
  };
  for (const auto& [uuid, incoming, written] : cases) {
    SCOPED_TRACE(uuid + " clock " + std::to_string(incoming));
    const bool snippet_exists = uuid == "g-local";
    const std::string snippet_uuid = snippet_exists ? "s-local" : "s-new";
    const std::string keyword = snippet_exists ? "kw-local" : "kw-new";
    const std::string before_group = cell("groups", "logical_clock", uuid);
    const std::string before_snippet = cell("snippets", "logical_clock", snippet_uuid);

    merged({{{uuid, "remote", "remote d", incoming, false}},
            {{snippet_uuid, "remote", keyword, "remote text", uuid, incoming, false}}});

    EXPECT_EQ(cell("groups", "logical_clock", uuid), written ? std::to_string(incoming) : before_group);
    EXPECT_EQ(cell("snippets", "logical_clock", snippet_uuid),
              written ? std::to_string(incoming) : before_snippet);
    if (written) {
      EXPECT_EQ(cell("groups", "name", uuid), "remote");
      EXPECT_EQ(cell("snippets", "snippet", snippet_uuid), "remote text");
      EXPECT_EQ(cell("groups", "modified_at", uuid), kMergeTime);
    }
  }
  // An update leaves the local-only columns alone; an insert gives them their defaults, but for the
  // sync switch: a group a peer brought is shared.
  EXPECT_EQ(first_column_texts(
                "SELECT enabled || is_pinned || sort_order || sync_enabled || created_at FROM groups "
                "WHERE uuid IN ('g-local', 'g-new') ORDER BY uuid"),
            (std::vector<std::string>{"0171c", std::string("1001") + std::string(kMergeTime)}));
  EXPECT_EQ(cell("snippets", "description", "s-local"), "kept");
  EXPECT_EQ(cell("snippets", "created_at", "s-new"), kMergeTime);
  EXPECT_EQ(cell("snippets", "matching_mode", "s-new"), "Strict");
}

TEST_F(SyncMergeTest, SnippetsGoOnlyIntoGroupsThatExistHere) {
  add_group("g-gone", 1, true);
  ASSERT_TRUE(merge_sync_message({{{"g-gone", "x", "", 2, true}}, {}}).ok());  // a deleted group still counts
  const MergeOutcome outcome = merged({{{"g-in-message", "n", "", 0, false}},
                                       {{"s1", "n", "k1", "t", "g-in-message", 0, false},
                                        {"s2", "n", "k2", "t", "g-nowhere", 0, false},
                                        {"s3", "n", "k3", "t", std::nullopt, 0, false},
                                        {"s4", "n", "k4", "t", "g-gone", 0, true}}});
  EXPECT_EQ(outcome.snippets_written, 2u);
  EXPECT_EQ(cell("snippets", "group_id", "s1"), "g-in-message");
  EXPECT_EQ(cell("snippets", "uuid", "s2"), "");
  EXPECT_EQ(cell("snippets", "uuid", "s3"), "") << "no group is shared with it";
  EXPECT_EQ(cell("snippets", "is_deleted", "s4"), "1");
  EXPECT_EQ(cell("groups", "is_deleted", "g-gone"), "1");
}

TEST_F(SyncMergeTest, AKeywordClashStoresNothingOfTheMessage) {
  add_snippet("s-local", "sig", "", 0);
  auto outcome = merge_sync_message(
      {{{"g1", "n", "", 1, false}},
       {{"s-new", "n", "fine", "t", "g1", 1, false}, {"s-other", "n", "sig", "t", "g1", 1, false}}});
  ASSERT_FALSE(outcome.ok());
  EXPECT_NE(outcome.error_text().find("UNIQUE"), std::string::npos) << outcome.error_text();
  EXPECT_EQ(cell("groups", "uuid", "g1"), "");
  EXPECT_EQ(cell("snippets", "uuid", "s-new"), "");
  EXPECT_EQ(events_.all().size(), 0u);
  // The connection is usable again afterwards.
  EXPECT_TRUE(merge_sync_message({{{"g1", "n", "", 1, false}}, {}}).ok());
}

TEST_F(SyncMergeTest, APeerWritesOnlyWithinTheGroupsSharedWithIt) {
  add_group("g-shared", 1, true);
  add_group("g-private", 1);
  add_snippet("builtin-prompt", "kw-prompt", "g-private", 1);
  add_snippet("s-shared", "kw-shared", "g-shared", 1);
  ::testing::internal::CaptureStderr();
  const MergeOutcome outcome =
      merged({{{"g-private", "taken", "", 9, false}, {"g-shared", "renamed", "", 9, false}},
              {{"builtin-prompt", "n", "kw-prompt", "rewritten", "g-private", 9, false},
               {"builtin-prompt", "n", "kw-prompt", "moved", "g-shared", 9, false},
               {"s-shared", "n", "kw-shared", "moved out", "g-private", 9, false},
               {"s-loose", "n", "kw-loose", "no group", std::nullopt, 9, false},
               {"s-new", "n", "kw-new", "new", "g-shared", 9, false}}});
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(cell("groups", "name", "g-private"), "local g-private");
  EXPECT_EQ(cell("groups", "name", "g-shared"), "renamed");
  EXPECT_EQ(cell("snippets", "snippet", "builtin-prompt"), "text builtin-prompt");
  EXPECT_EQ(cell("snippets", "group_id", "builtin-prompt"), "g-private");
  EXPECT_EQ(cell("snippets", "group_id", "s-shared"), "g-shared");
  EXPECT_EQ(cell("snippets", "uuid", "s-loose"), "");
  EXPECT_EQ(cell("snippets", "snippet", "s-new"), "new");
  EXPECT_EQ(outcome.records_outside_shared_groups, 5u);
  EXPECT_NE(log.find("Skipped 5 incoming record(s) outside the groups shared"), std::string::npos) << log;
}

TEST_F(SyncMergeTest, TheSameUuidTwiceIsJudgedAgainstTheClockReadBefore) {
  merged({{{"g", "first", "", 3, false}, {"g", "second", "", 2, false}}, {}});
  EXPECT_EQ(cell("groups", "name", "g"), "second");
  EXPECT_EQ(cell("groups", "logical_clock", "g"), "2");
}

TEST_F(SyncMergeTest, SnippetsThatWouldRunCodeHereAreSkipped) {
  add_group("g", 0, true);
  ::testing::internal::CaptureStderr();
  const MergeOutcome outcome = merged({{},
                                       {{"s1", "n", "k1", "#{script:run()}", "g", 1, false},
                                        {"s2", "n", "k2", "a #{inspect:x} b", "g", 1, false},
                                        {"s3", "n", "k3", "#{clipboard} #{date}", "g", 1, false},
                                        {"s4", "n", "k4", "#{<b>script:run()}", "g", 1, false}}});
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(outcome.snippets_refused, 3u);
  EXPECT_EQ(outcome.snippets_written, 1u);
  EXPECT_EQ(cell("snippets", "uuid", "s1"), "");
  EXPECT_EQ(cell("snippets", "uuid", "s3"), "s3");
  EXPECT_EQ(cell("snippets", "uuid", "s4"), "");
  EXPECT_NE(log.find("Skipped 3 incoming snippet(s)"), std::string::npos) << log;
  EXPECT_EQ(log.find("run()"), std::string::npos);
}

TEST_F(SyncMergeTest, WrittenRowsClearTheCachesAndTellThePages) {
  merged({});
  merged({{{"g", "n", "", -4, false}}, {}});
  EXPECT_TRUE(events_.all().empty());

  merged({{{"g", "n", "", 0, false}}, {}});
  EXPECT_EQ(events_.count("tavrelo:snippets-updated"), 1u);
  EXPECT_EQ(events_.count("tavrelo:groups-updated"), 1u);
}

TEST_F(SyncMergeTest, LocalClocksAreReadInChunksOf999) {
  SyncMessage message;
  for (int i = 0; i < 2500; ++i) message.groups.push_back({"g" + std::to_string(i), "n", "", 1, false});
  for (int i = 0; i < 10; ++i) add_group("g" + std::to_string(i * 250), 3);

  std::atomic<int> clock_selects{0};
  const auto count = [](unsigned, void* counter, void* statement, void*) {
    const std::string_view sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    if (sql.starts_with("SELECT uuid, logical_clock FROM groups WHERE uuid IN ("))
      ++*static_cast<std::atomic<int>*>(counter);
    return 0;
  };
  const auto trace = [&](bool on) {
    ASSERT_TRUE(database::shared_connection()
                    .with_connection([&](database::Connection& connection) -> Status {
                      sqlite3_trace_v2(connection.handle(), on ? SQLITE_TRACE_STMT : 0, on ? +count : nullptr,
                                       on ? &clock_selects : nullptr);
                      return {};
                    })
                    .ok());
  };
  trace(true);
  const MergeOutcome outcome = merged(message);
  trace(false);
  EXPECT_EQ(clock_selects.load(), 3);
  EXPECT_EQ(outcome.groups_written, 2490u);
  EXPECT_EQ(cell("groups", "name", "g250"), "local g250");
  EXPECT_EQ(cell("groups", "name", "g251"), "n");
}

TEST_F(SyncMergeTest, FailsWithoutAnOpenDatabase) {
  database::shared_connection().clear();
  auto outcome = merge_sync_message({});
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error_text(), "Database not initialized");
}

}  // namespace
}  // namespace tavrelo::lan_transfer
