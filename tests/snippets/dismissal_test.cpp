#include <gtest/gtest.h>

#include "database/analytics/analytics_ids.h"
#include "database/shared_connection.h"
#include "database/snippets/recommendation_dismissal.h"
#include "snippets/snippet_store.h"
#include "snippet_fixture.h"

namespace tavrelo::snippets::tests {
namespace {

using database::collapse_whitespace;

TEST(CollapseWhitespace, MakesOneBlankOfEachRunAndDropsCarriageReturns) {
  const std::pair<std::string, std::string> cases[] = {
      {"  two \t\n  words  ", "two words"},
      {"line\r\nbreak", "line break"},
      {"a\rb", "ab"},
      {"\u00a0x\u3000y\u2029", "x y"},
      {"  \t ", ""},
      {"Keep Case", "Keep Case"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(collapse_whitespace(in), out) << in;
}

class DismissalTest : public SnippetTest {
 protected:
  void recommend(const std::string& hash, const std::string& text, int dismissed = 0) {
    auto outcome = database::shared_connection().with_connection([&](database::Connection& c) -> Status {
      TAVRELO_ASSIGN_OR_RETURN(auto st, c.prepare("INSERT INTO snippet_recommendations (cluster_hash, "
                                                  "representative_text, occurrence_count, is_dismissed, created_at, "
                                                  "last_seen_at) VALUES (?1, ?2, 3, ?3, 'c', 'l')"));
      TAVRELO_TRY(st.bind_text(1, hash));
      TAVRELO_TRY(st.bind_text(2, text));
      TAVRELO_TRY(st.bind_int64(3, dismissed));
      return st.run();
    });
    ASSERT_TRUE(outcome.ok()) << outcome.error_text();
  }
  std::vector<std::string> dismissed() {
    return column("SELECT cluster_hash FROM snippet_recommendations WHERE is_dismissed = 1 ORDER BY cluster_hash");
  }
};

TEST_F(DismissalTest, ASaveDismissesRecommendationsThatDifferOnlyInLayout) {
  start();
  recommend("spaces", "Hello  there\n friend");
  recommend("case", "hello there friend");
  recommend("masked", "He[REDACTED]");
  recommend("blank", " \t ");
  services::set_snippet_hooks({.mask_sensitive_text = [](std::string_view text) {
    return std::string(text.substr(0, 2)) + "[REDACTED]";
  }});
  stored("greet", "Hello there\tfriend");
  EXPECT_EQ(dismissed(), (std::vector<std::string>{"masked", "spaces"}));
  stored("empty", "");
  EXPECT_EQ(dismissed(), (std::vector<std::string>{"blank", "masked", "spaces"}));
}

TEST_F(DismissalTest, TheSaveEventCountsCharactersNotBytesAndKeepsOnlyAnOpaqueId) {
  start();
  const Snippet s = stored("k", "caf\u00e9s");
  EXPECT_EQ(column("SELECT character_count FROM analytics_events"), (std::vector<std::string>{"5"}));
  EXPECT_EQ(column("SELECT source_id FROM analytics_events"),
            (std::vector<std::string>{database::opaque_source_id("snippet", s.uuid)}));
  EXPECT_EQ(column("SELECT surface || '/' || feature || '/' || outcome FROM analytics_events"),
            (std::vector<std::string>{"main_window/tavrelo/success"}));
}

}  // namespace
}  // namespace tavrelo::snippets::tests
