#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "clipboard/capture/capture_policy.h"
#include "clipboard/history/entry_tags.h"
#include "clipboard/history/history_reads.h"
#include "clipboard/history/history_store.h"
#include "clipboard/history/pinned_order.h"
#include "clipboard/history/storage_limit.h"
#include "clipboard/support/history_fixture.h"

namespace tavrelo::clipboard::tests {
namespace {

class HistoryUpkeep : public HistoryTest {
 protected:
  // Entries "e1" … "eN", one second apart, the oldest first.
  std::vector<std::int64_t> add_entries(int n) {
    std::vector<std::int64_t> ids;
    for (int i = 1; i <= n; ++i) {
      auto id = add_clipboard_entry(NewClipboardEntry{"e" + std::to_string(i), "Text", "notepad.exe"});
      EXPECT_TRUE(id.ok()) << id.error_text();
      ids.push_back(id.value_or(-1));
      advance(std::chrono::seconds(1));
    }
    events_->clear();
    return ids;
  }

  void make_favourites(const std::vector<std::int64_t>& ids) {
    for (std::int64_t id : ids)
      exec("UPDATE clipboard_history SET is_favorite = 1 WHERE id = " + std::to_string(id));
  }

  std::vector<std::string> column(const std::string& sql) {
    std::vector<std::string> values;
    for (auto& row : rows(sql, 1)) values.push_back(row[0]);
    return values;
  }
};

TEST_F(HistoryUpkeep, SignalKeepsTheHighestIdWhenOlderEntriesGo) {
  EXPECT_EQ(get_clipboard_signal().value_or({-1, -1}), (ClipboardSignal{0, 0}));
  const auto ids = add_entries(3);
  EXPECT_EQ(get_clipboard_signal().value_or({}), (ClipboardSignal{ids[2], 3}));
  exec("DELETE FROM clipboard_history WHERE id = " + std::to_string(ids[0]));
  EXPECT_EQ(get_clipboard_signal().value_or({}), (ClipboardSignal{ids[2], 2}));
}

TEST_F(HistoryUpkeep, ImageIsTheStoredTextOrNothing) {
  const auto ids = add_entries(2);
  exec("UPDATE clipboard_history SET image_data = 'data:image/png;base64,AAAA' WHERE id = " +
       std::to_string(ids[1]));
  EXPECT_EQ(get_clipboard_image(ids[1]).value_or(std::nullopt), "data:image/png;base64,AAAA");
  const auto without = get_clipboard_image(ids[0]);
  ASSERT_TRUE(without.ok());
  EXPECT_EQ(*without, std::nullopt);
  const auto unknown = get_clipboard_image(ids[1] + 100);
  ASSERT_TRUE(unknown.ok()) << "an unknown id is not an error";
  EXPECT_EQ(*unknown, std::nullopt);
}

TEST_F(HistoryUpkeep, RemovingATagMatchesItsStoredFormAndAlwaysRefreshes) {
  const auto ids = add_entries(1);
  ASSERT_TRUE(insert_clipboard_tag(ids[0], "work").ok());
  ASSERT_TRUE(insert_clipboard_tag(ids[0], "home").ok());
  events_->clear();
  const int drops = caches_->page_cache_drops.load();

  ASSERT_TRUE(remove_clipboard_tag(ids[0], "  Work ").ok());
  EXPECT_EQ(column("SELECT tag FROM clipboard_entry_tags"), std::vector<std::string>{"home"});
  ASSERT_TRUE(remove_clipboard_tag(ids[0], "absent").ok());
  EXPECT_EQ(events_->count(kClipboardUpdatedEvent), 2u);
  EXPECT_GE(caches_->page_cache_drops.load(), drops + 2);
}

TEST(PinOrderStatements, ChunksOfFiftyWithPositionsRunningOn) {
  std::vector<std::int64_t> ids(120);
  std::iota(ids.begin(), ids.end(), 1000);
  const auto statements = build_pin_order_statements(ids);
  ASSERT_EQ(statements.size(), 3u);
  const std::size_t sizes[] = {50, 50, 20};
  for (std::size_t i = 0; i < 3; ++i) {
    // (id, position) per id, then every id again for the IN list.
    ASSERT_EQ(statements[i].parameters.size(), 3 * sizes[i]);
    EXPECT_EQ(statements[i].parameters[0], ids[i * 50]);
    EXPECT_EQ(statements[i].parameters[1], static_cast<std::int64_t>(i * 50)) << "position of chunk " << i;
    EXPECT_EQ(statements[i].parameters[2 * sizes[i]], ids[i * 50]);
  }

  const std::vector<std::int64_t> two = {7, 9};
  const auto small = build_pin_order_statements(two);
  ASSERT_EQ(small.size(), 1u);
  EXPECT_EQ(small[0].sql,
            "UPDATE clipboard_history SET pinned_order = CASE id WHEN ? THEN ? WHEN ? THEN ? END WHERE id IN "
            "(?, ?) "
            "AND is_favorite = 1");
  EXPECT_EQ(small[0].parameters, (std::vector<std::int64_t>{7, 0, 9, 1, 7, 9}));
  EXPECT_TRUE(build_pin_order_statements({}).empty());
}

TEST_F(HistoryUpkeep, PinsTakeTheirPositionsAndOthersOnlyUseUpANumber) {
  const auto ids = add_entries(3);
  make_favourites({ids[0], ids[2]});
  exec("UPDATE clipboard_history SET pinned_order = 42 WHERE id = " + std::to_string(ids[1]));

  const std::vector<std::int64_t> order = {ids[2], ids[1], 99999, ids[0]};
  ASSERT_TRUE(reorder_clipboard_pins(order).ok());
  EXPECT_EQ(column("SELECT pinned_order FROM clipboard_history ORDER BY id"),
            (std::vector<std::string>{"3", "42", "0"}));
  EXPECT_EQ(events_->count(kClipboardUpdatedEvent), 1u);

  ASSERT_TRUE(reorder_clipboard_pins({}).ok());
  EXPECT_EQ(events_->count(kClipboardUpdatedEvent), 2u) << "an empty list still refreshes";
}

// A failure in the third statement leaves the first two undone.
TEST_F(HistoryUpkeep, AFailedReorderLeavesEveryPositionAsItWas) {
  const auto ids = add_entries(120);
  make_favourites(ids);
  exec("CREATE TRIGGER refuse_third_chunk BEFORE UPDATE OF pinned_order ON clipboard_history WHEN NEW.id = " +
       std::to_string(ids[10]) + " BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
  std::vector<std::int64_t> reversed(ids.rbegin(), ids.rend());

  const auto failed = reorder_clipboard_pins(reversed);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error_text(), "refused by test");
  EXPECT_EQ(count("SELECT COUNT(*) FROM clipboard_history WHERE pinned_order <> 0"), 0);
  EXPECT_EQ(events_->count(kClipboardUpdatedEvent), 0u);

  exec("DROP TRIGGER refuse_third_chunk");
  ASSERT_TRUE(reorder_clipboard_pins(reversed).ok()) << "the transaction was closed";
  EXPECT_EQ(count("SELECT pinned_order FROM clipboard_history WHERE id = " + std::to_string(ids[0])), 119);
}

TEST_F(HistoryUpkeep, StorageLimitDeletesTheOldestNonFavourites) {
  struct Case {
    std::int64_t limit;
    std::int64_t answer;
    std::vector<std::string> left;
  };
  // Five entries, e2 a favourite: four count against the limit.
  const Case cases[] = {
      {0, 4, {"e2"}},
      {2, 2, {"e2", "e4", "e5"}},
      {4, 0, {"e1", "e2", "e3", "e4", "e5"}},
      {10, 0, {"e1", "e2", "e3", "e4", "e5"}},
  };
  for (const Case& c : cases) {
    exec("DELETE FROM clipboard_history");
    const auto ids = add_entries(5);
    make_favourites({ids[1]});
    const int drops = caches_->page_cache_drops.load();

    const auto answer = enforce_clipboard_storage_limit(c.limit);
    ASSERT_TRUE(answer.ok()) << answer.error_text();
    EXPECT_EQ(*answer, c.answer) << "limit " << c.limit;
    EXPECT_EQ(column("SELECT content FROM clipboard_history ORDER BY id"), c.left) << "limit " << c.limit;
    EXPECT_EQ(caches_->page_cache_drops.load() > drops, c.answer > 0) << "limit " << c.limit;
  }
}

TEST_F(HistoryUpkeep, ANegativeStorageLimitIsRefused) {
  add_entries(3);
  const auto refused = enforce_clipboard_storage_limit(-1);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error_text(), "Storage limit must be 0 or more");
  EXPECT_EQ(count("SELECT COUNT(*) FROM clipboard_history"), 3);
}

// A page read after the monitor emptied the cache but before the entry was stored must not stay.
TEST_F(HistoryUpkeep, StoringAnEntryDropsCachedPages) {
  const int drops = caches_->page_cache_drops.load();
  add_entries(1);
  EXPECT_GT(caches_->page_cache_drops.load(), drops);
}

TEST_F(HistoryUpkeep, CleanupPoliciesAreStoredAsGivenEvenWhenNotJson) {
  ASSERT_TRUE(set_app_cleanup_policies("[{\"app\":\"x\"}]").ok());
  ASSERT_TRUE(set_app_cleanup_policies("not json {").ok());
  EXPECT_EQ(get_app_cleanup_policies().value_or(""), "not json {");
}

}  // namespace
}  // namespace tavrelo::clipboard::tests
