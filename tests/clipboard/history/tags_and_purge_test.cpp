#include <gtest/gtest.h>

#include "clipboard/history/entry_tags.h"
#include "clipboard/support/history_fixture.h"
#include "clipboard/history/history_store.h"
#include "clipboard/history/sensitive_purge.h"

namespace tavrelo::clipboard {
namespace {

using tests::HistoryTest;
using namespace std::chrono_literals;

std::int64_t store(std::string content) {
  auto id = add_clipboard_entry(
      {std::move(content), "Text", "notepad.exe", std::nullopt, std::nullopt, std::nullopt});
  EXPECT_TRUE(id.ok()) << id.error_text();
  return id.ok() ? *id : -1;
}

TEST_F(HistoryTest, TagsAreNormalisedAndLengthChecked) {
  const std::int64_t id = store("note");
  EXPECT_EQ(insert_clipboard_tag(id, std::string(65, 'a')).error_text(), kInvalidTagLength);
  EXPECT_EQ(insert_clipboard_tag(id, "   ").error_text(), kInvalidTagLength);
  ASSERT_TRUE(insert_clipboard_tag(id, std::string(64, 'a')).ok());
  events_->clear();
  const int drops = caches_->page_cache_drops.load();
  ASSERT_TRUE(insert_clipboard_tag(id, "  Ärger ").ok());
  ASSERT_TRUE(insert_clipboard_tag(id, "ärger").ok());
  EXPECT_EQ(count("SELECT COUNT(*) FROM clipboard_entry_tags WHERE tag = 'ärger'"), 1);
  // Adding a tag the entry already has still tells the pages, and no cached page hides it.
  EXPECT_EQ(events_->count(kClipboardUpdatedEvent), 2u);
  EXPECT_GE(caches_->page_cache_drops.load(), drops + 2);
}

TEST_F(HistoryTest, TagListCountsColoursAndOrders) {
  const std::int64_t a = store("a");
  const std::int64_t b = store("b");
  ASSERT_TRUE(insert_clipboard_tag(a, "zeta").ok());
  ASSERT_TRUE(insert_clipboard_tag(b, "zeta").ok());
  ASSERT_TRUE(insert_clipboard_tag(a, "beta").ok());
  ASSERT_TRUE(insert_clipboard_tag(b, "alpha").ok());
  ASSERT_TRUE(save_clipboard_tag_color(" Beta", "not-a-colour").ok());
  ASSERT_TRUE(save_clipboard_tag_color("beta", "#ff0000").ok());

  auto tags = list_clipboard_tags();
  ASSERT_TRUE(tags.ok()) << tags.error_text();
  EXPECT_EQ(*tags, (std::vector<TagWithColor>{
                       {"zeta", "#808080", 2}, {"alpha", "#808080", 1}, {"beta", "#ff0000", 1}}));
}

TEST(PurgeDelayTest, Table) {
  const std::pair<const char*, std::uint64_t> cases[] = {{"3", 10},    {"10", 10}, {"45", 45},  {"", 60},
                                                         {"soon", 60}, {"-5", 60}, {"12s", 60}, {"+30", 30}};
  for (const auto& [stored, seconds] : cases) EXPECT_EQ(purge_delay_seconds(stored), seconds) << stored;
}

class PurgeTest : public HistoryTest {
 protected:
  std::int64_t store_secret() {
    set_preference("clipboard_sensitive_purge_enabled", "true");
    return store("password: hunter22");
  }
  bool entry_exists(std::int64_t id) {
    return count(("SELECT COUNT(*) FROM clipboard_history WHERE id = " + std::to_string(id)).c_str()) == 1;
  }
};

TEST_F(PurgeTest, ShortDelayPurgesWithoutWarning) {
  set_preference("clipboard_sensitive_purge_secs", "3");
  const std::int64_t id = store_secret();
  advance(9s);
  EXPECT_TRUE(entry_exists(id));
  const int drops_before = caches_->page_cache_drops.load();
  advance(1s);
  ASSERT_TRUE(eventually([&] { return events_->count(kPurgedEvent) == 1; }));
  EXPECT_FALSE(entry_exists(id));
  EXPECT_EQ(count("SELECT COUNT(*) FROM clipboard_entry_tags"), 0);
  EXPECT_EQ(events_->count(kPurgeWarningEvent), 0u);
  EXPECT_EQ(events_->payloads_of(kPurgedEvent).front(), (Json{{"entry_id", id}}));
  // The purged secret leaves every cached page too.
  EXPECT_GT(caches_->page_cache_drops.load(), drops_before);
}

TEST_F(PurgeTest, LongDelayWarnsTenSecondsBefore) {
  set_preference("clipboard_sensitive_purge_secs", "60");
  const std::int64_t id = store_secret();
  advance(50s);
  ASSERT_TRUE(eventually([&] { return events_->count(kPurgeWarningEvent) == 1; }));
  EXPECT_EQ(events_->payloads_of(kPurgeWarningEvent).front(),
            (Json{{"entry_id", id}, {"seconds_remaining", 10}}));
  EXPECT_TRUE(entry_exists(id));
  advance(10s);
  ASSERT_TRUE(eventually([&] { return events_->count(kPurgedEvent) == 1; }));
  EXPECT_FALSE(entry_exists(id));
}

TEST_F(PurgeTest, UnparsableDelayMeansSixtySeconds) {
  set_preference("clipboard_sensitive_purge_secs", "soon");
  const std::int64_t id = store_secret();
  advance(50s);
  ASSERT_TRUE(eventually([&] { return events_->count(kPurgeWarningEvent) == 1; }));
  advance(10s);
  ASSERT_TRUE(eventually([&] { return events_->count(kPurgedEvent) == 1; }));
  EXPECT_FALSE(entry_exists(id));
}

}  // namespace
}  // namespace tavrelo::clipboard
