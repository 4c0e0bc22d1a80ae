#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "snippets/snippet_list_caches.h"
#include "snippets/snippet_store.h"
#include "snippets/trigger_snapshot.h"
#include "snippet_fixture.h"

namespace tavrelo::snippets::tests {
namespace {

using services::TriggerSnapshotCache;

SnippetSummary summary(std::string keyword, bool enabled = true) {
  SnippetSummary s;
  s.keyword = std::move(keyword);
  s.enabled = enabled;
  return s;
}

TEST(ListCache, EmptiesItselfWhenFullAndRefusesListsReadBeforeAnInvalidation) {
  ListCache<int> cache;
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(cache.store(std::to_string(i), {i}, cache.generation()));
  EXPECT_EQ(cache.size(), 50u);
  EXPECT_EQ(cache.lookup("7"), std::vector<int>{7});
  EXPECT_TRUE(cache.store("new", {1}, cache.generation()));
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_FALSE(cache.lookup("7"));

  const auto read_at = cache.generation();
  cache.invalidate();
  EXPECT_FALSE(cache.store("stale", {1}, read_at));
  EXPECT_EQ(cache.size(), 0u);
}

TEST(ListCache, PageKeysKeepTheSearchTextAsReceived) {
  EXPECT_EQ(services::snippet_page_cache_key("", 20, 0), "snippets__20_0");
  EXPECT_NE(services::snippet_page_cache_key("   ", 20, 0), services::snippet_page_cache_key("", 20, 0));
}

TEST(TriggerSnapshot, KeepsEnabledSnippetsWithKeywordsAndIsSharedUntilInvalidated) {
  int loads = 0;
  TriggerSnapshotCache cache([&]() -> Result<std::vector<SnippetSummary>> {
    ++loads;
    return std::vector{summary("a"), summary(""), summary("off", false), summary("b")};
  });
  const auto first = cache.refresh();
  EXPECT_EQ(first->summaries.size(), 2u);
  EXPECT_EQ(first->summaries[1].keyword, "b");
  EXPECT_EQ(cache.refresh(), first);  // same list, no copy, no reload
  EXPECT_EQ(loads, 1);
  cache.invalidate();
  const auto second = cache.refresh();
  EXPECT_NE(second, first);
  EXPECT_EQ(second->generation, 1u);
  EXPECT_EQ(first->summaries.size(), 2u);  // an old reader's snapshot stays intact
  EXPECT_EQ(loads, 2);
}

TEST(TriggerSnapshot, AFailedLoadYieldsAnEmptySnapshotThatIsNotKept) {
  bool fail = true;
  TriggerSnapshotCache cache([&]() -> Result<std::vector<SnippetSummary>> {
    if (fail) return Error("Database not initialized");
    return std::vector{summary("a")};
  });
  const auto failed = cache.refresh();
  EXPECT_TRUE(failed->summaries.empty());
  EXPECT_FALSE(failed->loaded);
  fail = false;
  EXPECT_EQ(cache.refresh()->summaries.size(), 1u);
  EXPECT_TRUE(cache.refresh()->loaded);
}

TEST(TriggerSnapshot, AReloadThatRacesAnInvalidationIsDiscarded) {
  TriggerSnapshotCache* self = nullptr;
  int loads = 0;
  TriggerSnapshotCache cache([&]() -> Result<std::vector<SnippetSummary>> {
    if (++loads == 1) self->invalidate();  // a write lands while the first reload reads
    return std::vector{summary("k" + std::to_string(loads))};
  });
  self = &cache;
  EXPECT_EQ(cache.refresh()->summaries.front().keyword, "k1");
  EXPECT_EQ(cache.refresh()->summaries.front().keyword, "k2");
  EXPECT_EQ(cache.refresh()->summaries.front().keyword, "k2");
  EXPECT_EQ(loads, 2);
}

TEST(TriggerSnapshot, ConcurrentReadersAlwaysSeeACompleteSnapshotWhileWritersInvalidate) {
  std::atomic<int> version{0};
  TriggerSnapshotCache cache([&]() -> Result<std::vector<SnippetSummary>> {
    const int v = version.load();
    std::vector<SnippetSummary> list;
    for (int i = 0; i < 100; ++i) list.push_back(summary("v" + std::to_string(v)));
    return list;
  });
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 4; ++r)
    readers.emplace_back([&] {
      while (!stop.load()) {
        const auto snapshot = cache.refresh();
        const auto& list = snapshot->summaries;
        for (const auto& s : list)
          if (s.keyword != list.front().keyword) ++torn;
        if (list.size() != 100) ++torn;
      }
    });
  for (int i = 1; i <= 300; ++i) {
    version.store(i);
    cache.invalidate();
  }
  stop = true;
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(cache.refresh()->summaries.front().keyword, "v300");
}

TEST_F(SnippetTest, TheProcessSnapshotFollowsTheStore) {
  start();
  stored("on");
  stored("off", "t", false);
  stored("");
  const auto snapshot = services::refresh_snippet_cache();
  ASSERT_EQ(snapshot->summaries.size(), 1u);
  EXPECT_EQ(snapshot->summaries.front().keyword, "on");
}

// Readers rebuild the snapshot and read pages through the one shared connection while a writer
// saves: every statement must stay under the connection's lock.
TEST_F(SnippetTest, SnapshotReadersAndAWriterShareTheConnection) {
  start();
  constexpr int kWrites = 40;
  std::atomic<bool> done{false};
  std::atomic<int> failures{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r)
    readers.emplace_back([&] {
      while (!done.load()) {
        const auto snapshot = services::refresh_snippet_cache();
        for (const auto& s : snapshot->summaries)
          if (!s.enabled || s.keyword.empty()) ++failures;
        if (!services::list_snippet_summaries_page(20, 0, std::nullopt).ok()) ++failures;
      }
    });
  for (int i = 0; i < kWrites; ++i) {
    auto s = new_snippet("n", "kw" + std::to_string(i), "t", "", std::nullopt);
    if (!services::insert_snippet(s).ok()) ++failures;
  }
  done = true;
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(services::refresh_snippet_cache()->summaries.size(), static_cast<std::size_t>(kWrites));
}

}  // namespace
}  // namespace tavrelo::snippets::tests
