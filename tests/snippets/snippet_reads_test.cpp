#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "database/preference_store.h"
#include "fakes/fake_model_server.h"
#include "ollama/models.h"
#include "embeddings/snippet_page_search.h"
#include "embeddings/vector_cache.h"
#include "snippets/snippet_list_caches.h"
#include "snippets/snippet_store.h"
#include "snippet_fixture.h"

namespace tavrelo::snippets::tests {
namespace {

using embeddings::SnippetScores;

SnippetSummary candidate(std::string uuid, std::string keyword, std::string modified_at,
                         bool favorite = false) {
  SnippetSummary s;
  s.uuid = std::move(uuid);
  s.keyword = std::move(keyword);
  s.modified_at = std::move(modified_at);
  s.is_favorite = favorite;
  return s;
}

std::vector<std::string> uuids_of(const std::vector<SnippetSummary>& list) {
  std::vector<std::string> uuids;
  for (const auto& s : list) uuids.push_back(s.uuid);
  return uuids;
}

std::vector<std::string> keywords_of(const Json& list) {
  std::vector<std::string> keywords;
  for (const auto& s : list) keywords.push_back(s["keyword"].get<std::string>());
  return keywords;
}

// ----- ranking -----

TEST(SnippetSearchRanking, TextBonusTakesTheFirstRuleThatApplies) {
  struct Case {
    std::string keyword, name, text, description;
    float bonus;
  };
  for (const Case& c : std::vector<Case>{
           {"MAIL", "x", "", "", 0.2f},
           {"x", "Mail", "", "", 0.2f},
           {"gmail", "mail", "", "", 0.2f},  // an equal name outranks a containing keyword
           {"gmail", "x", "", "", 0.15f},
           {"x", "E-Mails", "", "", 0.15f},
           {"x", "y", "send mail", "", 0.1f},
           {"x", "y", "", "MAIL merge", 0.1f},
           {"x", "y", "", "", 0.0f},
       }) {
    SnippetSummary s;
    s.keyword = c.keyword;
    s.name = c.name;
    s.snippet = c.text;
    s.description = c.description;
    EXPECT_EQ(embeddings::text_bonus(s, "mail"), c.bonus) << c.keyword << "/" << c.name;
  }
  SnippetSummary unicode;
  unicode.keyword = "ÄRGER";
  EXPECT_EQ(embeddings::text_bonus(unicode, "ärger"), 0.2f);
}

TEST(SnippetSearchRanking, BucketsAreSinglePrecisionAndSaturate) {
  EXPECT_EQ(embeddings::score_bucket(0.0f + 0.15f), 3);  // double arithmetic gives 2 here
  EXPECT_EQ(embeddings::score_bucket(0.35f), 7);
  EXPECT_EQ(embeddings::score_bucket(0.049f), 0);
  EXPECT_EQ(embeddings::score_bucket(-0.01f), -1);
  EXPECT_EQ(embeddings::score_bucket(std::nanf("")), 0);
  EXPECT_EQ(embeddings::score_bucket(std::numeric_limits<float>::infinity()),
            std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(embeddings::score_bucket(-1e30f), std::numeric_limits<std::int32_t>::min());
}

TEST(SnippetSearchRanking, FavouritesThenBucketThenNewestThenDatabaseOrder) {
  std::vector<SnippetSummary> list{
      // 0.15 → bucket 3 in single precision (2 in double, which would put it after "new-text")
      candidate("old-contains", "gmail", "2026-01-01"),
      candidate("new-text", "x", "2026-09-01"),  // 0.1 + 0.02 → bucket 2
      candidate("fav", "x", "2020-01-01", true),
      candidate("same-a", "y", "2026-05-05"),
      candidate("same-b", "y", "2026-05-05"),
      candidate("meaning", "z", "2025-01-01"),  // similarity 0.5 → bucket 10
  };
  list[1].snippet = "mail";
  list[3].snippet = list[4].snippet = "mail";
  const SnippetScores scores{{"new-text", 0.02f}, {"meaning", 0.5f}, {"same-a", 0.0f}};
  embeddings::rank_search_candidates(list, scores, "mail");
  EXPECT_EQ(uuids_of(list),
            (std::vector<std::string>{"fav", "meaning", "old-contains", "new-text", "same-a", "same-b"}));
}

TEST(SnippetSearchRanking, PagesNeverOverflow) {
  std::vector<SnippetSummary> rows{candidate("a", "", ""), candidate("b", "", ""), candidate("c", "", "")};
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(uuids_of(embeddings::page_of(rows, 1, kMax)), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(uuids_of(embeddings::page_of(rows, kMax, kMax)), std::vector<std::string>{});
  EXPECT_EQ(uuids_of(embeddings::page_of(rows, 3, 1)), std::vector<std::string>{});
  EXPECT_EQ(uuids_of(embeddings::page_of(rows, 0, 2)), (std::vector<std::string>{"a", "b"}));
}

// ----- commands -----

class SnippetReadTest : public SnippetTest {
 protected:
  void SetUp() override {
    start();
    // Nothing listens on the discard port: the model server is unreachable.
    ASSERT_TRUE(database::write_preference("ollama_url", "http://127.0.0.1:9").ok());
  }

  Snippet stored_with(std::string keyword, std::string name, std::string text, bool favorite = false) {
    Snippet s = new_snippet(std::move(name), std::move(keyword), std::move(text), "", std::nullopt);
    s.is_favorite = favorite;
    EXPECT_TRUE(services::insert_snippet(s).ok());
    clock_->advance(std::chrono::milliseconds(1));
    return s;
  }

  Json page(Json args = Json::object()) { return ok("get_snippet_summaries_paginated", std::move(args)); }
};

TEST_F(SnippetReadTest, FullRecordsByUuidAndAll) {
  const Snippet a = stored("a");
  stored("off", "t", false);
  for (const char* command : {"get_snippet_by_uuid", "get_snippet_detail"}) {
    const Json record = ok(command, {{"uuid", a.uuid}});
    EXPECT_EQ(record["keyword"], "a");
    EXPECT_TRUE(record.contains("attachments"));
    EXPECT_EQ(call(command, {{"uuid", "missing"}}).error_text(), "Query returned no rows");
  }
  EXPECT_EQ(keywords_of(ok("get_snippets")), (std::vector<std::string>{"off", "a"}));
  const Json summaries = ok("get_snippet_summaries");
  EXPECT_EQ(keywords_of(summaries), (std::vector<std::string>{"off", "a"}));
  EXPECT_TRUE(summaries[0].contains("attachment_count"));
}

TEST_F(SnippetReadTest, UnfilteredPagesAreCachedUnderTheUnclampedKeyUntilAWrite) {
  stored("a");
  stored("b");
  stored("off", "t", false);
  EXPECT_EQ(keywords_of(page()), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(keywords_of(page({{"limit", 0}})), std::vector<std::string>{"b"});
  EXPECT_EQ(keywords_of(page({{"limit", -5}, {"offset", -3}})), std::vector<std::string>{"b"});
  EXPECT_EQ(keywords_of(page({{"search", "   "}})), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(page({{"offset", 5}}), Json::array());
  EXPECT_EQ(page({{"limit", std::numeric_limits<std::int64_t>::max()},
                  {"offset", std::numeric_limits<std::int64_t>::max()}}),
            Json::array());
  for (const char* key : {"snippets__20_0", "snippets__0_0", "snippets__-5_-3", "snippets_   _20_0"})
    EXPECT_TRUE(services::snippet_page_cache().lookup(key)) << key;

  exec("UPDATE snippets SET keyword = 'behind' WHERE keyword = 'a'");
  EXPECT_EQ(keywords_of(page()), (std::vector<std::string>{"b", "a"}));  // still the cached page
  ok("toggle_snippet_favorite",
     {{"uuid", column("SELECT uuid FROM snippets WHERE keyword='behind'")[0]}, {"isFavorite", true}});
  EXPECT_EQ(keywords_of(page()), (std::vector<std::string>{"behind", "b"}));
}

TEST_F(SnippetReadTest, SearchWithoutTheModelServerRanksByFavouriteTextAndRecency) {
  stored_with("xmail", "x", "");     // keyword contains: 0.15
  stored_with("mail", "y", "");      // keyword equals: 0.2
  stored_with("z", "w", "my mail");  // text contains: 0.1, newest of the plain ones
  stored_with("fav", "f", "MAIL", true);
  stored_with("none", "n", "nothing");
  Snippet off = stored_with("offmail", "o", "");
  exec("UPDATE snippets SET enabled = 0 WHERE keyword = 'offmail'");
  const Json found = page({{"search", " mail "}});
  EXPECT_EQ(keywords_of(found), (std::vector<std::string>{"fav", "mail", "xmail", "z"}));
  EXPECT_EQ(keywords_of(page({{"search", "mail"}, {"offset", 1}, {"limit", 2}})),
            (std::vector<std::string>{"mail", "xmail"}));
  EXPECT_EQ(page({{"search", "mail"}, {"offset", 4}}), Json::array());
  EXPECT_EQ(page({{"search", "absent"}}), Json::array());
  EXPECT_EQ(services::snippet_page_cache().size(), 0u);  // searches are never cached
}

TEST_F(SnippetReadTest, ALikeWildcardInTheSearchActsAsOne) {
  stored_with("a", "n", "x");
  stored_with("b", "n", "y");
  EXPECT_EQ(page({{"search", "%"}}).size(), 2u);
}

TEST_F(SnippetReadTest, SearchWithTheModelServerAddsMeaningToTheTextBonus) {
  fakes::FakeModelServer server;
  ASSERT_TRUE(database::write_preference("ollama_url", server.base_url()).ok());
  ASSERT_TRUE(database::write_preference("embed_model", "embed-model").ok());
  const Snippet plain = stored_with("k1", "n", "a note about invoices");   // newest but unrelated
  const Snippet close = stored_with("k2", "n", "invoices for customers");  // older, similar meaning
  const Snippet older = stored_with("k3", "n", "invoices archive");
  exec("UPDATE snippets SET modified_at = '2020-01-0' || keyword");  // k3 newest, then k2, then k1
  server.set_embedding("invoices", {1.0f, 0.0f});
  embeddings::embedding_cache().replace_all_and_mark_ready(
      {{plain.uuid, {0.0f, 1.0f}}, {close.uuid, {0.9f, 0.1f}}, {older.uuid, {0.1f, 0.9f}}});
  EXPECT_EQ(keywords_of(page({{"search", "invoices"}})), (std::vector<std::string>{"k2", "k3", "k1"}));
  ASSERT_EQ(server.requests_to("/api/embed").size(), 1u);
  EXPECT_EQ(server.requests_to("/api/embed")[0].json()["input"], fakes::FakeJson::array({"invoices"}));
}

TEST_F(SnippetReadTest, PagesFailWithTheDatabaseTextAndCacheNothing) {
  exec("ALTER TABLE snippets RENAME TO snippets_gone");
  EXPECT_EQ(call("get_snippet_summaries_paginated").error_text(), "no such table: snippets");
  EXPECT_EQ(call("get_snippet_summaries_paginated", {{"search", "x"}}).error_text(),
            "no such table: snippets");
  EXPECT_EQ(services::snippet_page_cache().size(), 0u);
}

}  // namespace
}  // namespace tavrelo::snippets::tests
