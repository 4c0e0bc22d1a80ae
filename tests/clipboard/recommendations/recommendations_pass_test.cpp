#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "clipboard/recommendations/analysis_pass.h"
#include "clipboard/recommendations/cluster_hash.h"
#include "clipboard/recommendations/recommendations_fixture.h"
#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "utils/sha256.h"

namespace tavrelo::clipboard::tests {
namespace {

using recommendations::run_recommendation_analysis;
using Rows = std::vector<std::vector<std::string>>;

void expect_pass_ok() {
  const auto outcome = run_recommendation_analysis();
  ASSERT_TRUE(outcome.ok()) << outcome.error_text();
}

TEST_F(RecommendationTest, OnlyRecentCopiedAndTypedTextIsProposed) {
  add_entry({"copied five times", 4});
  add_entry({"a typed sentence here", 4, "Typed"});
  add_entry({"https://example.com/page", 4, "Link"});
  add_entry({"copied last month", 4, "Text", std::chrono::hours(24 * 8)});
  add_entry({"copied four times", 3});
  expect_pass_ok();
  const std::string now = now_text();
  EXPECT_EQ(recommendations(),
            (Rows{
                {sha256_hex("a typed sentence here"), "a typed sentence here", "5", "0", now, now},
                {sha256_hex("copied five times"), "copied five times", "5", "0", now, now},
            }));
}

TEST_F(RecommendationTest, SavedSnippetsAreNotProposedAgain) {
  struct Case {
    const char* masking;
    std::vector<std::string> kept;
  };
  // The snippets: one that differs from a proposal only in layout, one that is a proposal's
  // masked form (kept unless masking is on).
  for (const Case& c : {Case{"true", {"Unrelated words here"}},
                        Case{"false", {"Unrelated words here", "password: hunter2abc"}}}) {
    exec("DELETE FROM snippet_recommendations");
    exec("DELETE FROM snippets");
    exec("DELETE FROM clipboard_history");
    set_preference(recommendations::kMaskProposalsPreference, c.masking);
    add_snippet("Hello  there\n\tfriend ");
    add_snippet("pa[REDACTED]");
    for (const char* text : {"Hello there friend", "password: hunter2abc", "Unrelated words here"})
      add_entry({text, 4});
    expect_pass_ok();
    std::vector<std::string> stored;
    for (const auto& row : rows("SELECT representative_text FROM snippet_recommendations ORDER BY 1", 1))
      stored.push_back(row[0]);
    std::vector<std::string> expected = c.kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(stored, expected) << "masking " << c.masking;
  }
}

// A text that held a secret is stored masked (with masking on) and named by a keyed hash, so the
// table gives no offline check of a guessed secret; other texts keep the plain digest.
TEST_F(RecommendationTest, SecretsAreMaskedAndHashedUnderTheInstallationKey) {
  const std::string secret = "password: hunter2abc";
  add_entry({secret, 4});
  add_entry({"plain words only here", 4});
  expect_pass_ok();

  const auto key = database::read_preference(recommendations::kClusterHashKeyPreference);
  ASSERT_TRUE(key.ok() && key->has_value());
  EXPECT_EQ((*key)->size(), 64u);
  const auto stored_key = database::read_stored_preference(recommendations::kClusterHashKeyPreference);
  ASSERT_TRUE(stored_key.ok() && stored_key->has_value());
  EXPECT_TRUE((*stored_key)->starts_with("dpapi:")) << "the key is protected at rest";

  const std::string keyed = recommendations::keyed_cluster_hash(**key, secret);
  EXPECT_NE(keyed, sha256_hex(secret));
  EXPECT_EQ(keyed.find_first_not_of("0123456789abcdef"), std::string::npos);
  auto stored = recommendations();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0][0], keyed);
  EXPECT_EQ(stored[0][1], "pa[REDACTED]");
  EXPECT_EQ(stored[1][0], sha256_hex("plain words only here"));

  // The name does not depend on the masking switch, so the group keeps its row (and a dismissal)
  // when the switch changes; the key is made once.
  set_preference(recommendations::kMaskProposalsPreference, "false");
  add_entry({secret, 0});
  expect_pass_ok();
  stored = recommendations();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0][0], keyed);
  EXPECT_EQ(stored[0][2], "6");
  EXPECT_EQ(**database::read_preference(recommendations::kClusterHashKeyPreference), **key);
}

TEST_F(RecommendationTest, TheUpsertUpdatesOpenGroupsAndLeavesDismissedOnesAlone) {
  exec("INSERT INTO snippet_recommendations VALUES ('" + sha256_hex("open text seen before") +
       "', 'open text seen before', 1, 0, 'c0', 'l0')");
  exec("INSERT INTO snippet_recommendations VALUES ('" + sha256_hex("dismissed text here") +
       "', 'dismissed text here', 1, 1, 'c0', 'l0')");
  add_entry({"open text seen before", 6});
  add_entry({"dismissed text here", 6});
  add_entry({"a new group of text", 4});
  expect_pass_ok();
  const std::string now = now_text();
  EXPECT_EQ(recommendations(),
            (Rows{
                {sha256_hex("a new group of text"), "a new group of text", "5", "0", now, now},
                {sha256_hex("dismissed text here"), "dismissed text here", "1", "1", "c0", "l0"},
                {sha256_hex("open text seen before"), "open text seen before", "7", "0", "c0", now},
            }));
}

// Statements as the connection starts them.
class StatementTrace {
 public:
  StatementTrace() { set(this); }
  ~StatementTrace() { set(nullptr); }
  std::vector<std::string> statements;

 private:
  static int record(unsigned, void* context, void*, void* sql) {
    static_cast<StatementTrace*>(context)->statements.emplace_back(static_cast<const char*>(sql));
    return 0;
  }
  static void set(StatementTrace* trace) {
    (void)database::shared_connection().with_connection([trace](database::Connection& connection) -> Status {
      sqlite3_trace_v2(connection.handle(), trace ? SQLITE_TRACE_STMT : 0, trace ? record : nullptr, trace);
      return {};
    });
  }
};

std::size_t row_groups(const std::string& sql) {
  std::size_t groups = 0;
  for (auto at = sql.find(", 0, ?"); at != std::string::npos; at = sql.find(", 0, ?", at + 1)) ++groups;
  return groups;
}

TEST_F(RecommendationTest, ManyProposalsAreWrittenInChunksOfFiftyInOneTransaction) {
  for (int i = 0; i < 120; ++i) add_entry({"entry number " + std::to_string(i), 4});
  std::vector<std::string> writes;
  {
    StatementTrace trace;
    expect_pass_ok();
    for (const auto& sql : trace.statements)
      if (sql == "BEGIN" || sql == "COMMIT" || sql.starts_with("INSERT INTO snippet_recommendations"))
        writes.push_back(sql == "BEGIN" || sql == "COMMIT" ? sql : std::to_string(row_groups(sql)));
  }
  std::vector<std::string> expected{"BEGIN", "50", "50"};
  expected.insert(expected.end(), 20, "1");
  expected.push_back("COMMIT");
  EXPECT_EQ(writes, expected);
  EXPECT_EQ(count("SELECT COUNT(*) FROM snippet_recommendations WHERE occurrence_count = 5"), 120);
}

TEST_F(RecommendationTest, AFailingWriteLeavesNothingStored) {
  for (int i = 0; i < 120; ++i) add_entry({"entry number " + std::to_string(i), 4});
  // The oldest entry is the last proposal: its single-row insert fails after both chunks ran.
  exec(
      "CREATE TRIGGER refuse_one BEFORE INSERT ON snippet_recommendations "
      "WHEN NEW.representative_text = 'entry number 0' BEGIN SELECT RAISE(ABORT, 'refused'); END");
  const auto outcome = run_recommendation_analysis();
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error_text(), "refused");
  EXPECT_EQ(count("SELECT COUNT(*) FROM snippet_recommendations"), 0);
}

TEST_F(RecommendationTest, APassWithoutDatabaseFails) {
  database::shared_connection().clear();
  const auto outcome = run_recommendation_analysis();
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error_text(), "Database not initialized");
}

}  // namespace
}  // namespace tavrelo::clipboard::tests
