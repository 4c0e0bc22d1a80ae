#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "popups/support/eviction_fixture.h"

namespace tavrelo::magic_menu::tests {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using SafetyReportEffectsTest = EvictionFixture;

TEST_F(SafetyReportEffectsTest, ASafeReportRestartsTheTimerOnlyWhileTheWindowIsHidden) {
  create_hidden("main");
  show("main");
  EXPECT_TRUE(eviction_.accept_safety_report("main", safe_report(0, 1)).accepted);
  EXPECT_FALSE(eviction_.is_pending("main"));
  EXPECT_THAT(perf_lines(), IsEmpty());

  ASSERT_TRUE(windows_.hide("main").ok());
  EXPECT_TRUE(eviction_.accept_safety_report("main", safe_report(0, 2)).accepted);
  expire(600s);
  EXPECT_TRUE(eviction_.accept_safety_report("main", safe_report(0, 3)).accepted);
  expire(600s);  // 1200 s after the hide, 600 s after the last report
  EXPECT_TRUE(windows_.exists("main"));
  expire(300s);
  EXPECT_FALSE(windows_.exists("main"));
  EXPECT_EQ(perf_lines().size(), 3u);
  EXPECT_EQ(perf_lines()[0], "[PERF] eviction_scheduled label=main timeout=900");
}

TEST_F(SafetyReportEffectsTest, AnUnsafeReportCancelsAPendingCloseAndOtherwiseLogsNothing) {
  create_hidden("ai-creator-menu");
  const EvictionSafetyReport dirty{0, 2, true, true, false, false, true};
  EXPECT_TRUE(eviction_.accept_safety_report("ai-creator-menu", dirty).accepted);
  EXPECT_THAT(perf_lines(), IsEmpty());

  EXPECT_TRUE(eviction_.accept_safety_report("ai-creator-menu", safe_report(0, 3)).accepted);
  EXPECT_TRUE(eviction_.is_pending("ai-creator-menu"));
  const EvictionSafetyReport busy{0, 4, true, false, true, false, false};
  EXPECT_TRUE(eviction_.accept_safety_report("ai-creator-menu", busy).accepted);
  EXPECT_FALSE(eviction_.is_pending("ai-creator-menu"));
  expire(600s);
  EXPECT_TRUE(windows_.exists("ai-creator-menu"));
  EXPECT_THAT(perf_lines(),
              ElementsAre("[PERF] eviction_scheduled label=ai-creator-menu timeout=600",
                          "[PERF] eviction_cancelled label=ai-creator-menu reason=state-unsafe"));
}

TEST_F(SafetyReportEffectsTest, RefusedReportsChangeNothing) {
  create_hidden("main");
  create_hidden("magic-menu");
  ASSERT_TRUE(eviction_.accept_safety_report("main", safe_report(0, 5)).accepted);
  ASSERT_TRUE(eviction_.is_pending("main"));

  const EvictionSafetyReport unsafe{0, 5, false, true, true, true, false};
  const ReportAck repeated = eviction_.accept_safety_report("main", unsafe);
  EXPECT_FALSE(repeated.accepted || repeated.stale_generation);
  const ReportAck stale = eviction_.accept_safety_report("main", {3, 6, false, true, true, true, false});
  EXPECT_FALSE(stale.accepted);
  EXPECT_TRUE(stale.stale_generation);
  const ReportAck other_window = eviction_.accept_safety_report("magic-menu", safe_report(0, 1));
  EXPECT_FALSE(other_window.accepted || other_window.stale_generation);

  EXPECT_TRUE(eviction_.is_pending("main"));
  EXPECT_FALSE(eviction_.is_pending("magic-menu"));
  EXPECT_EQ(perf_lines().size(), 1u);
}

TEST_F(SafetyReportEffectsTest, ASafeReportForAMissingWindowIsStoredAndSchedulesNothing) {
  EXPECT_TRUE(eviction_.accept_safety_report("main", safe_report(0, 1)).accepted);
  EXPECT_TRUE(eviction_.is_safe_to_evict("main"));
  EXPECT_FALSE(eviction_.is_pending("main"));
  EXPECT_THAT(perf_lines(), IsEmpty());
}

}  // namespace
}  // namespace tavrelo::magic_menu::tests
