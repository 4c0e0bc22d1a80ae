#include "database/analytics/heatmap.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "storage_fixture.h"
#include "support/scoped_time_zone.h"
#include "utils/clock.h"
#include "utils/rfc3339.h"

namespace tavrelo::database::tests {

namespace {

using ::testing::ElementsAre;

using ScopedZone = tavrelo::testing::ScopedTimeZone;

class HeatmapTest : public StorageTest {
 protected:
  void SetUp() override {
    set_process_clock(clock_);
    start();
  }
  void TearDown() override {
    set_process_clock(std::make_shared<RealClock>());
    StorageTest::TearDown();
  }

  void expansion(const std::string& at) {
    exec(
        "INSERT INTO usage_events (snippet_uuid, snippet_keyword, snippet_name, snippet_char_count, "
        "triggered_at) "
        "VALUES ('u', 'k', 'n', 1, '" +
        at + "')");
  }
  void ledger_event(const std::string& at, const std::string& action = "clipboard_captured") {
    exec(
        "INSERT INTO analytics_events (event_id, occurred_at, feature, action, outcome, surface, created_at) "
        "VALUES ('e" +
        std::to_string(++events_) + "', '" + at + "', 'clipboard', '" + action +
        "', 'success', 'background', '" + at + "')");
  }

  std::shared_ptr<ManualClock> clock_ =
      std::make_shared<ManualClock>(parse_rfc3339("2026-01-15T12:00:00Z").value());
  ScopedZone zone_{"UTC"};
  int events_ = 0;
};

TEST_F(HeatmapTest, CountsExpansionsAndOtherEventsPerDayOldestFirst) {
  expansion("2026-01-15T09:00:00+00:00");
  expansion("2026-01-15T10:00:00+00:00");
  ledger_event("2026-01-15T10:00:00.123456789+00:00", "snippet_expanded");  // counted through usage_events
  ledger_event("2026-01-13T08:00:00+00:00");
  auto rows = heatmap_data(7);
  ASSERT_TRUE(rows.ok()) << rows.error_text();
  EXPECT_THAT(*rows, ElementsAre(HeatmapDay{"2026-01-13", 1}, HeatmapDay{"2026-01-15", 2}));
}

TEST_F(HeatmapTest, TheCutoffComparesInstantsWhateverTheStoredForm) {
  // The cutoff of 7 days is 2026-01-08T12:00:00Z.
  expansion("2026-01-08T10:00:00+00:00");  // same date as the cutoff, two hours before it
  expansion("2026-01-09T01:00:00+14:00");  // 2026-01-08T11:00Z: a later date in its own offset
  expansion("2026-01-08T13:00:00Z");
  ledger_event("2026-01-08 12:30:00");
  auto rows = heatmap_data(7);
  ASSERT_TRUE(rows.ok()) << rows.error_text();
  EXPECT_THAT(*rows, ElementsAre(HeatmapDay{"2026-01-08", 2}));
}

TEST_F(HeatmapTest, ZeroDaysCountsFromNowAndDaysFollowTheLocalZone) {
  expansion("2026-01-15T11:59:00+00:00");
  expansion("2026-01-15T12:00:00+00:00");
  expansion("2026-01-15T23:30:00+00:00");
  {
    auto rows = heatmap_data(0);
    ASSERT_TRUE(rows.ok()) << rows.error_text();
    EXPECT_THAT(*rows, ElementsAre(HeatmapDay{"2026-01-15", 2}));
  }
  ScopedZone tokyo("Asia/Tokyo");
  auto rows = heatmap_data(0);
  ASSERT_TRUE(rows.ok()) << rows.error_text();
  EXPECT_THAT(*rows, ElementsAre(HeatmapDay{"2026-01-15", 1}, HeatmapDay{"2026-01-16", 1}));
}

TEST(Heatmap, FailsWithoutADatabase) {
  auto rows = heatmap_data(7);
  ASSERT_FALSE(rows.ok());
  EXPECT_EQ(rows.error_text(), "Database not initialized");
}

}  // namespace

}  // namespace tavrelo::database::tests
