#include <gtest/gtest.h>

#include "commands/clipboard/recommendation_commands.h"
#include "database/storage_init.h"
#include "support/commands_on_storage.h"
#include "support/shared_sql.h"

namespace tavrelo::clipboard::tests {
namespace {

using tavrelo::testing::execute_shared_sql;
using tavrelo::testing::first_column_texts;

class RecommendationCommandsTest : public tavrelo::testing::CommandsOnStorageTest {
 protected:
  RecommendationCommandsTest() : CommandsOnStorageTest(commands::register_recommendation_commands) {}

  void SetUp() override {
    const auto report = database::initialize_storage(data_dir_);
    ASSERT_TRUE(report.database_ready) << report.error.value_or("");
    execute_shared_sql(
        "INSERT INTO snippet_recommendations VALUES "
        "('h1', 'Best regards,\nAnn', 5, 0, 'c', '2026-01-01T00:00:00+00:00'), "
        "('h2', 'see you soon', 9, 0, 'c', '2026-01-01T00:00:00+00:00'), "
        "('h3', 'on my way', 5, 0, 'c', '2026-01-02T00:00:00+00:00'), "
        "('h4', 'pa[REDACTED]', 7, 0, 'c', 'l'), "
        "('h5', 'long gone', 50, 1, 'c', 'l')");
  }
};

TEST_F(RecommendationCommandsTest, ListsOpenRecommendationsMostUsedFirst) {
  const Json listed = ok("get_recommendations_cmd");
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed[0], Json({{"cluster_hash", "h2"},
                             {"representative_text", "see you soon"},
                             {"occurrence_count", 9},
                             {"is_dismissed", false},
                             {"created_at", "c"},
                             {"last_seen_at", "2026-01-01T00:00:00+00:00"}}));
  std::vector<std::string> order;
  for (const auto& row : listed) order.push_back(row["cluster_hash"]);
  EXPECT_EQ(order, (std::vector<std::string>{"h2", "h4", "h3", "h1"}));
}

// A snippet saved meanwhile (however laid out, or holding the secret a masked proposal hid)
// dismisses its recommendation for good.
TEST_F(RecommendationCommandsTest, RecommendationsThatSnippetsCoverAreDismissedBeforeListing) {
  execute_shared_sql(
      "INSERT INTO snippets (uuid, name, keyword, snippet, created_at, modified_at) VALUES "
      "('00000000-0000-4000-8000-000000000001', 'n', 'k1', 'Best regards,  Ann', 'c', 'm'), "
      "('00000000-0000-4000-8000-000000000002', 'n', 'k2', 'password: hunter2abc', 'c', 'm')");
  std::vector<std::string> order;
  for (const auto& row : ok("get_recommendations_cmd")) order.push_back(row["cluster_hash"]);
  EXPECT_EQ(order, (std::vector<std::string>{"h2", "h3"}));
  EXPECT_EQ(first_column_texts(
                "SELECT cluster_hash FROM snippet_recommendations WHERE is_dismissed = 1 ORDER BY 1"),
            (std::vector<std::string>{"h1", "h4", "h5"}));
}

TEST_F(RecommendationCommandsTest, DismissingHidesTheRecommendationAndAnUnknownHashIsNoError) {
  EXPECT_EQ(ok("dismiss_recommendation_cmd", {{"clusterHash", "h2"}}), Json(nullptr));
  EXPECT_EQ(ok("dismiss_recommendation_cmd", {{"clusterHash", "nope"}}), Json(nullptr));
  EXPECT_EQ(ok("get_recommendations_cmd").size(), 3u);
  const auto missing = call("dismiss_recommendation_cmd", Json::object());
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error_text().find("clusterHash"), std::string::npos) << missing.error_text();
}

}  // namespace
}  // namespace tavrelo::clipboard::tests
