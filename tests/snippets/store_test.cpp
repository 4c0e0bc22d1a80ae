#include <gtest/gtest.h>

#include "database/blur_list.h"
#include "database/shared_connection.h"
#include "database/snippets/snippet_sql.h"
#include "snippets/snippet_store.h"
#include "snippets/trigger_snapshot.h"
#include "snippet_fixture.h"

namespace tavrelo::snippets::tests {
namespace {

using services::fetch_snippet_by_uuid;
using services::insert_snippet;
using services::list_snippet_summaries;
using services::list_snippet_summaries_page;
using services::update_snippet;

std::vector<std::string> keywords(const std::vector<SnippetSummary>& summaries) {
  std::vector<std::string> out;
  for (const auto& s : summaries) out.push_back(s.keyword);
  return out;
}

TEST_F(SnippetTest, EveryOperationNeedsTheDatabase) {
  EXPECT_EQ(insert_snippet(new_snippet("n", "k", "t", "", std::nullopt)).error_text(),
            "Database not initialized");
  EXPECT_EQ(list_snippet_summaries().error_text(), "Database not initialized");
  EXPECT_EQ(*services::restore_snippets({}), 0);  // an empty restore needs nothing
}

TEST_F(SnippetTest, KeywordClashesAreRefusedWithTheMessagesPagesShow) {
  start();
  const Snippet abc = stored("abc");
  stored("ABC");
  auto again = new_snippet("n", "abc", "t", "", std::nullopt);
  EXPECT_EQ(insert_snippet(again).error_text(), "A snippet with keyword 'abc' already exists.");
  Snippet renamed = abc;
  renamed.keyword = "ABC";
  EXPECT_EQ(update_snippet(renamed).error_text(), "Another snippet already uses keyword 'ABC'.");
  EXPECT_EQ(count("SELECT COUNT(*) FROM snippets"), 2);
  renamed.keyword = "abc";
  renamed.description = "changed";
  EXPECT_TRUE(update_snippet(renamed).ok());
  EXPECT_EQ(fetch_snippet_by_uuid(abc.uuid)->description, "changed");
  stored("");
  EXPECT_EQ(insert_snippet(new_snippet("n", "", "t", "", std::nullopt)).error_text(),
            "A snippet with keyword '' already exists.");
}

TEST_F(SnippetTest, UpdateOfAnUnknownUuidSucceedsAndChangesNothing) {
  start();
  stored("a");
  auto ghost = new_snippet("n", "ghost", "t", "", std::nullopt);
  EXPECT_TRUE(update_snippet(ghost).ok());
  EXPECT_EQ(count("SELECT COUNT(*) FROM snippets"), 1);
  EXPECT_EQ(fetch_snippet_by_uuid(ghost.uuid).error_text(), "Query returned no rows");
}

TEST_F(SnippetTest, RowsMapLenientlyForEnumerationsAndStrictlyForRequiredColumns) {
  start();
  const Snippet s = stored("k");
  exec(
      "UPDATE snippets SET matching_mode = 'loose', content_type = 'Unknown', case_sensitivity = "
      "'CaseInsensitive'");
  auto read = fetch_snippet_by_uuid(s.uuid);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read->matching_mode, MatchingMode::Strict);
  EXPECT_EQ(read->content_type, ContentType::Text);
  EXPECT_EQ(read->case_sensitivity, CaseSensitivity::CaseInsensitive);
  Snippet expected = s;
  expected.case_sensitivity = CaseSensitivity::CaseInsensitive;
  EXPECT_EQ(*read, expected);
  exec("UPDATE snippets SET enabled = NULL");
  EXPECT_EQ(fetch_snippet_by_uuid(s.uuid).error_text(),
            "Invalid column type Null at index: 8, name: enabled");
  EXPECT_EQ(list_snippet_summaries().error_text(), "Invalid column type Null at index: 8, name: enabled");
}

// Every field holds a value of its own, so a column bound or read at the wrong place shows; the
// alternate record differs from the first in every field.
Snippet snippet_with_every_field(std::string keyword, std::string tag, bool alternate) {
  Snippet s =
      new_snippet("name " + tag, std::move(keyword), "text " + tag, "description " + tag, "group " + tag);
  s.matching_mode = alternate ? MatchingMode::Strict : MatchingMode::Loose;
  s.case_sensitivity = alternate ? CaseSensitivity::CaseSensitive : CaseSensitivity::CaseInsensitive;
  s.content_type = alternate ? ContentType::Text : ContentType::Image;
  s.enabled = alternate;
  s.is_favorite = !alternate;
  s.ai_generated = !alternate;
  s.created_at = "created " + tag;
  s.modified_at = "modified " + tag;
  s.last_used_at = "used " + tag;
  s.image_data = "image " + tag;
  s.file_data = "file data " + tag;
  s.file_path = "path " + tag;
  s.file_type = "type " + tag;
  s.app_whitelist = "allow " + tag;
  s.app_blacklist = "deny " + tag;
  s.hotkey = "hotkey " + tag;
  if (!alternate) s.attachments = R"([{"id":"a","type":"file","file_name":"x","order":0}])";
  return s;
}

TEST_F(SnippetTest, EveryColumnIsWrittenAndReadAtItsOwnPlace) {
  start();
  exec(
      "INSERT INTO groups (uuid, name, created_at, modified_at) VALUES "
      "('group one', 'one', 't', 't'), ('group two', 'two', 't', 't')");
  Snippet s = snippet_with_every_field("kw", "one", false);
  ASSERT_TRUE(insert_snippet(s).ok());
  EXPECT_EQ(*fetch_snippet_by_uuid(s.uuid), s);

  Snippet changed = snippet_with_every_field("kw2", "two", true);
  changed.uuid = s.uuid;
  ASSERT_TRUE(update_snippet(changed).ok());
  Snippet expected = changed;
  expected.created_at = s.created_at;
  EXPECT_EQ(*fetch_snippet_by_uuid(s.uuid), expected);

  auto summaries = list_snippet_summaries();
  ASSERT_TRUE(summaries.ok());
  ASSERT_EQ(summaries->size(), 1u);
  const SnippetSummary& row = summaries->front();
  const SnippetSummary expected_row{expected.uuid,
                                    expected.name,
                                    expected.keyword,
                                    expected.snippet,
                                    expected.description,
                                    expected.matching_mode,
                                    expected.case_sensitivity,
                                    expected.group_id,
                                    expected.enabled,
                                    expected.is_favorite,
                                    expected.created_at,
                                    expected.modified_at,
                                    expected.last_used_at,
                                    expected.ai_generated,
                                    expected.content_type,
                                    expected.file_path,
                                    expected.file_type,
                                    expected.app_whitelist,
                                    expected.app_blacklist,
                                    expected.hotkey,
                                    0};
  EXPECT_EQ(row, expected_row);
}

TEST_F(SnippetTest, ARowFailsOnItsFirstNullRequiredColumnInColumnOrder) {
  start();
  const Snippet s = stored("k");
  exec("UPDATE snippets SET is_favorite = NULL, ai_generated = NULL");
  // Full rows list ai_generated (12) before is_favorite (21); summaries list is_favorite (9) first.
  EXPECT_EQ(fetch_snippet_by_uuid(s.uuid).error_text(),
            "Invalid column type Null at index: 12, name: ai_generated");
  EXPECT_EQ(list_snippet_summaries().error_text(), "Invalid column type Null at index: 9, name: is_favorite");
}

TEST_F(SnippetTest, SummariesCountAttachmentsAndSurviveAMalformedList) {
  start();
  const Snippet none = stored("none");
  const Snippet two = stored("two");
  const Snippet broken = stored("broken");
  exec("UPDATE snippets SET attachments = '[{},{}]' WHERE keyword = 'two'");
  exec("UPDATE snippets SET attachments = '[{' WHERE keyword = 'broken'");
  auto summaries = list_snippet_summaries();
  ASSERT_TRUE(summaries.ok()) << summaries.error_text();
  EXPECT_EQ(keywords(*summaries), (std::vector<std::string>{"broken", "two", "none"}));
  EXPECT_EQ((*summaries)[0].attachment_count, 0u);
  EXPECT_EQ((*summaries)[1].attachment_count, 2u);
  EXPECT_EQ((*summaries)[2].attachment_count, 0u);
  EXPECT_TRUE(list_snippet_summaries_page(20, 0, std::nullopt).ok());
}

// Rows stored in an order that puts several of them on long cycles of the sorting permutation.
TEST_F(SnippetTest, TheFullListIsSortedWhateverOrderTheRowsWereStoredIn) {
  start();
  const std::vector<std::pair<std::string, bool>> stored_order = {
      {"2024-03", false}, {"2024-09", true},  {"2024-01", false}, {"2024-07", false}, {"2024-05", true},
      {"2024-02", false}, {"2024-08", false}, {"2024-04", true},  {"2024-06", false}};
  for (const auto& [modified_at, favourite] : stored_order) {
    auto s = new_snippet("n", "k" + modified_at, "t", "", std::nullopt);
    s.modified_at = modified_at;
    s.is_favorite = favourite;
    ASSERT_TRUE(insert_snippet(s).ok());
  }
  EXPECT_EQ(keywords(*list_snippet_summaries()),
            (std::vector<std::string>{"k2024-09", "k2024-05", "k2024-04", "k2024-08", "k2024-07", "k2024-06",
                                      "k2024-03", "k2024-02", "k2024-01"}));
}

TEST_F(SnippetTest, ListsPutFavouritesFirstThenNewestAndPagesShowEnabledOnly) {
  start();
  stored("old");
  stored("off", "text", false);
  Snippet fav = stored("fav");
  stored("new50%", "text");
  fav.is_favorite = true;
  ASSERT_TRUE(update_snippet(fav).ok());  // keeps its older modified_at
  EXPECT_EQ(keywords(*list_snippet_summaries()), (std::vector<std::string>{"fav", "new50%", "off", "old"}));
  EXPECT_EQ(keywords(*list_snippet_summaries_page(20, 0, std::nullopt)),
            (std::vector<std::string>{"fav", "new50%", "old"}));
  EXPECT_EQ(keywords(*list_snippet_summaries_page(1, 1, std::string())),
            (std::vector<std::string>{"new50%"}));
  EXPECT_EQ(keywords(*list_snippet_summaries_page(20, 0, std::string("50%"))),
            (std::vector<std::string>{"new50%"}));
  EXPECT_EQ(keywords(*list_snippet_summaries_page(20, 0, std::string("NAME O"))),
            (std::vector<std::string>{"old"}));
}

TEST_F(SnippetTest, APageIsPickedThroughTheListOrderIndex) {
  start();
  for (auto sql :
       {database::snippet_sql::kSelectSummariesPage, database::snippet_sql::kSelectSummariesPageSearch}) {
    auto plan = database::shared_connection()
                    .with_connection([&](database::Connection& connection) -> Result<std::string> {
                      TAVRELO_ASSIGN_OR_RETURN(auto statement,
                                               connection.prepare("EXPLAIN QUERY PLAN " + std::string(sql)));
                      std::string details;
                      for (;;) {
                        TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
                        if (!has_row) return details;
                        details += statement.column_text(3) + "\n";
                      }
                    })
                    .value_or("");
    EXPECT_NE(plan.find("idx_snippets_list_order"), std::string::npos) << plan;
  }
}

TEST_F(SnippetTest, RestoreKeepsExistingRowsAndCountsOnlyNewOnes) {
  start();
  const Snippet existing = stored("taken");
  Snippet same_uuid = new_snippet("other", "fresh1", "t", "", std::nullopt);
  same_uuid.uuid = existing.uuid;
  const Snippet same_keyword = new_snippet("other", "taken", "t", "", std::nullopt);
  const Snippet fresh = new_snippet("new", "fresh2", "t", "", std::nullopt);
  EXPECT_EQ(*services::restore_snippets({same_uuid, same_keyword, fresh}), 1);
  EXPECT_EQ(fetch_snippet_by_uuid(existing.uuid)->name, existing.name);
  EXPECT_TRUE(fetch_snippet_by_uuid(fresh.uuid).ok());
  EXPECT_EQ(count("SELECT COUNT(*) FROM analytics_events WHERE action = 'snippet_created'"), 2);
}

TEST_F(SnippetTest, WritesClearTheTriggerSnapshotAndBlurSensitiveText) {
  start();
  stored("a");
  EXPECT_EQ(services::refresh_snippet_cache()->summaries.size(), 1u);
  const Snippet secret = stored("b", "my secret");
  EXPECT_EQ(services::refresh_snippet_cache()->summaries.size(), 2u);
  const auto blurred = database::blurred_items();
  ASSERT_EQ(blurred.size(), 1u);
  EXPECT_EQ(blurred.front().item_id, secret.uuid);
}

TEST_F(SnippetTest, AFailedRecommendationDismissalDoesNotUndoOrHideTheSave) {
  start();
  stored("a");
  const auto before = services::refresh_snippet_cache();
  exec("DROP TABLE snippet_recommendations");
  const Snippet saved = stored("b");  // asserts success inside
  EXPECT_TRUE(fetch_snippet_by_uuid(saved.uuid).ok());
  const auto after = services::refresh_snippet_cache();
  EXPECT_NE(before, after);
  EXPECT_EQ(after->summaries.size(), 2u);
  EXPECT_EQ(count("SELECT COUNT(*) FROM analytics_events WHERE action = 'snippet_created'"), 2);
}

}  // namespace
}  // namespace tavrelo::snippets::tests
