#include "clipboard/history/history_fetch.h"

#include <gmock/gmock.h>

#include <thread>

#include "clipboard/history/history_cache.h"
#include "clipboard/history/history_events.h"
#include "clipboard/history/sensitive_purge.h"
#include "fakes/fake_model_server.h"
#include "history_page_fixture.h"
#include "embeddings/embedding_store.h"

namespace tavrelo::clipboard::tests {

namespace {

using ::testing::ElementsAre;

class HistoryFetchTest : public HistoryPageTest {
 protected:
  std::vector<std::int64_t> listed(HistoryRequest request) {
    auto entries = get_clipboard_history(request);
    EXPECT_TRUE(entries.ok()) << entries.error_text();
    return entries.ok() ? ids(*entries) : std::vector<std::int64_t>{};
  }

  static HistoryRequest without_images(std::int64_t limit, std::int64_t offset = 0) {
    HistoryRequest request;
    request.limit = limit;
    request.offset = offset;
    request.include_images = false;
    return request;
  }

  static HistoryRequest searching(std::string text) {
    HistoryRequest request;
    request.search = std::move(text);
    return request;
  }

  void use_model_server(const std::string& url) {
    exec("INSERT OR REPLACE INTO preferences (key, value) VALUES ('ollama_url', '" + url + "')");
    exec("INSERT OR REPLACE INTO preferences (key, value) VALUES ('embed_model', 'embedder')");
  }

  // (outcome, result_count, character_count) of the recorded searches, oldest first.
  std::vector<std::string> recorded_searches() {
    return column(
        "SELECT outcome || ' ' || result_count || ' ' || character_count FROM analytics_events "
        "WHERE feature = 'clipboard' AND action = 'clipboard_searched' ORDER BY occurred_at");
  }
};

TEST_F(HistoryFetchTest, UnfilteredResultsComeFromThePageCacheUntilTheClipboardChanges) {
  const auto first = add({});
  EXPECT_THAT(listed({}), ElementsAre(first));
  const auto second = add({});  // written behind the caches' back
  EXPECT_THAT(listed({}), ElementsAre(first));
  invalidate_clipboard_history_cache();  // a tag or a typed entry: the page cache stays
  EXPECT_THAT(listed({}), ElementsAre(first));
  clear_clipboard_page_cache();  // a clipboard change
  EXPECT_THAT(listed({}), ElementsAre(second, first));
}

TEST_F(HistoryFetchTest, FilteredRequestsAlwaysQuery) {
  const auto first = add({});
  HistoryRequest request;
  request.filter = ClipboardFilter{};
  EXPECT_THAT(listed(request), ElementsAre(first));
  const auto second = add({});
  EXPECT_THAT(listed(request), ElementsAre(second, first));
}

TEST_F(HistoryFetchTest, SmallImagelessFirstPagesComeFromTheFirstPageCache) {
  std::vector<std::int64_t> newest_first;
  for (int i = 0; i < 60; ++i) newest_first.insert(newest_first.begin(), add({}));
  const std::vector<std::int64_t> top20(newest_first.begin(), newest_first.begin() + 20);
  EXPECT_EQ(listed(without_images(20)), top20);

  const auto late = add({});
  // Another key, so the page cache misses; the first page is still current.
  EXPECT_EQ(listed(without_images(10)), std::vector<std::int64_t>(top20.begin(), top20.begin() + 10));
  // Larger than the cached page, or not its start: plain queries that see the new row.
  EXPECT_EQ(listed(without_images(51)).front(), late);
  EXPECT_EQ(listed(without_images(5, 1)).front(), newest_first.front());

  invalidate_clipboard_history_cache();
  EXPECT_EQ(listed(without_images(3)).front(), late);
}

TEST_F(HistoryFetchTest, APrimedFirstPageAnswersUntilTheNextWrite) {
  const auto first = add({});
  ASSERT_TRUE(prime_clipboard_first_page().ok());
  add({});
  EXPECT_THAT(listed(without_images(10)), ElementsAre(first));
  invalidate_clipboard_history_cache();
  EXPECT_EQ(listed(without_images(9)).size(), 2u);
}

TEST_F(HistoryFetchTest, ImagesAreIncludedUnlessDeclinedAndKeyedApart) {
  add({.content = "[Image copied]", .content_type = "Image", .image_data = "iVBORw0KGgo="});
  auto with_images = get_clipboard_history({});
  ASSERT_TRUE(with_images.ok());
  EXPECT_EQ(with_images->at(0).image_data, "iVBORw0KGgo=");
  auto without = get_clipboard_history(without_images(50));
  ASSERT_TRUE(without.ok());
  EXPECT_FALSE(without->at(0).image_data.has_value());
  auto again_with = get_clipboard_history({});  // cached, and still with its image
  EXPECT_EQ(again_with->at(0).image_data, "iVBORw0KGgo=");
}

TEST(HistoryPageCaches, FirstPageOfAnOlderGenerationIsStale) {
  HistoryPageCaches caches;
  ClipboardEntry entry;
  entry.id = 9;
  caches.store_first_page({entry}, 4);
  EXPECT_FALSE(caches.first_page(5).has_value());
  ASSERT_TRUE(caches.first_page(4).has_value());
  caches.drop_first_page();
  EXPECT_FALSE(caches.first_page(4).has_value());
}

// A request that read its rows before a write stores them after the write's drop: they must not
// answer the requests that follow.
TEST(HistoryPageCaches, APageReadBeforeADropIsNotKept) {
  HistoryPageCaches caches;
  const std::uint64_t before_write = caches.page_generation();
  caches.drop_page_cache();
  caches.store_page("clipboard_x_200_0", {}, before_write);
  EXPECT_FALSE(caches.lookup_page("clipboard_x_200_0").has_value());
  caches.store_page("clipboard_x_200_0", {}, caches.page_generation());
  EXPECT_TRUE(caches.lookup_page("clipboard_x_200_0").has_value());
}

TEST(HistoryPageCaches, TheFiftyFirstKeyEmptiesTheMapFirst) {
  HistoryPageCaches caches;
  for (int i = 0; i < 50; ++i) caches.store_page("k" + std::to_string(i), {}, caches.page_generation());
  EXPECT_TRUE(caches.lookup_page("k0").has_value());
  caches.store_page("new", {}, caches.page_generation());
  EXPECT_FALSE(caches.lookup_page("k0").has_value());
  EXPECT_TRUE(caches.lookup_page("new").has_value());
}

TEST_F(HistoryFetchTest, SearchWithoutTextMatchAsksNoModelAndCountsAnEmptySearch) {
  fakes::FakeModelServer server;
  use_model_server(server.base_url());
  add({.content = "alpha"});
  EXPECT_TRUE(listed(searching("zeta")).empty());
  EXPECT_TRUE(server.requests_to("/api/embed").empty());
  EXPECT_THAT(recorded_searches(), ElementsAre("empty 0 4"));
}

TEST_F(HistoryFetchTest, UnreachableModelServerLeavesTheTextOrder) {
  use_model_server("http://127.0.0.1:1");
  const auto old_match = add({.content = "Fruit salad"});
  const auto favourite = add({.content = "FRUIT basket", .is_favorite = true});
  add({.content = "fr-uit"});
  const auto new_match = add({.content = "fresh fruit"});
  EXPECT_THAT(listed(searching("fruit")), ElementsAre(favourite, new_match, old_match));
  EXPECT_THAT(recorded_searches(), ElementsAre("success 3 5"));
}

TEST_F(HistoryFetchTest, StoredEmbeddingsReorderTextMatches) {
  fakes::FakeModelServer server;
  server.set_embedding_dimension(4);
  server.set_embedding("fruit", {1, 0, 0, 0});
  use_model_server(server.base_url());

  const auto close_old = add({.content = "fruit salad"});
  const auto far_new = add({.content = "fruit juice"});
  const auto close_but_stale =
      add({.content = "fruit bowl", .created_at = time_ago(std::chrono::hours(31 * 24))});
  for (auto [id, vector] : {std::pair{close_old, std::vector<float>{1, 0, 0, 0}},
                            std::pair{far_new, std::vector<float>{0, 1, 0, 0}},
                            std::pair{close_but_stale, std::vector<float>{1, 0, 0, 0}}})
    ASSERT_TRUE(embeddings::save_clipboard_embedding(id, vector).ok());

  // close_old: 1.0 + 0.1; far_new: 0.0 + 0.1; close_but_stale: no score (too old), 0.1.
  EXPECT_THAT(listed(searching("fruit")), ElementsAre(close_old, far_new, close_but_stale));
  const auto embeds = server.requests_to("/api/embed");
  ASSERT_EQ(embeds.size(), 1u);
  EXPECT_EQ(embeds[0].json().at("input"), fakes::FakeJson::array({"fruit"}));

  // The same unfiltered search again is answered from the page cache, without embedding again.
  EXPECT_THAT(listed(searching("fruit")), ElementsAre(close_old, far_new, close_but_stale));
  EXPECT_EQ(server.requests_to("/api/embed").size(), 1u);
  EXPECT_EQ(recorded_searches().size(), 2u);
}

TEST_F(HistoryFetchTest, SearchPagesCountInTheRankedList) {
  use_model_server("http://127.0.0.1:1");
  for (int i = 0; i < 30; ++i) add({.content = "match " + std::to_string(i)});
  HistoryRequest request = searching("match");
  request.offset = 40;
  EXPECT_TRUE(listed(request).empty());
  request.offset = 28;
  EXPECT_EQ(listed(request).size(), 2u);
}

TEST_F(HistoryFetchTest, APurgedSecretLeavesEveryCache) {
  runtime::Runtime purge_runtime(1, 1, clock_);
  set_purge_runtime(&purge_runtime);
  const auto keep = add({});
  const auto secret = add({.content = "dpapi:terces~"});
  EXPECT_THAT(listed({}), ElementsAre(secret, keep));
  EXPECT_THAT(listed(without_images(10)), ElementsAre(secret, keep));

  run_sensitive_purge(secret, 10);
  clock_->advance(std::chrono::seconds(10));
  for (int tries = 0; tries < 200 && count("SELECT COUNT(*) FROM clipboard_history") != 1; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  purge_runtime.wait_idle();

  EXPECT_THAT(listed({}), ElementsAre(keep));
  EXPECT_THAT(listed(without_images(10)), ElementsAre(keep));
  set_purge_runtime(nullptr);
}

}  // namespace

}  // namespace tavrelo::clipboard::tests
