#include "popups/eviction_safety.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrelo::magic_menu {
namespace {

EvictionSafetyReport report(std::uint64_t generation, std::uint64_t revision, bool safe = true) {
  return {generation, revision, true, !safe, false, false, true};
}

bool operator==(const ReportAck& a, const ReportAck& b) {
  return a.accepted == b.accepted && a.stale_generation == b.stale_generation;
}

const ReportAck kAccepted{true, false};
const ReportAck kRefused{false, false};
const ReportAck kStale{false, true};

TEST(EvictionSafety, OnlyAFullySafeReportCountsAsSafe) {
  struct Case {
    const char* name;
    EvictionSafetyReport report;
    bool safe;
  };
  const Case cases[] = {
      {"all clear", {0, 1, true, false, false, false, true}, true},
      {"not initialized", {0, 1, false, false, false, false, true}, false},
      {"dirty though the page says safe", {0, 1, true, true, false, false, true}, false},
      {"busy", {0, 1, true, false, true, false, true}, false},
      {"pending", {0, 1, true, false, false, true, true}, false},
      {"the page's own verdict is no", {0, 1, true, false, false, false, false}, false},
  };
  for (const auto& [name, sent, safe] : cases) {
    SCOPED_TRACE(name);
    EvictionSafety safety;
    EXPECT_TRUE(safety.store("main", sent) == kAccepted);
    EXPECT_EQ(safety.is_safe("main"), safe);
    EXPECT_FALSE(safety.is_safe("ai-creator-menu"));
  }
}

TEST(EvictionSafety, ReportsAreJudgedByGenerationThenRevision) {
  EvictionSafety safety;
  EXPECT_EQ(safety.current_generation("main"), 0u);
  EXPECT_TRUE(safety.store("magic-menu", report(0, 1)) == kRefused);
  EXPECT_FALSE(safety.is_safe("magic-menu"));
  EXPECT_EQ(safety.current_generation("magic-menu"), 0u);

  EXPECT_TRUE(safety.store("main", report(0, 7)) == kAccepted);
  EXPECT_TRUE(safety.store("main", report(0, 7, false)) == kRefused);  // repeated
  EXPECT_TRUE(safety.store("main", report(0, 5, false)) == kRefused);  // out of order
  EXPECT_TRUE(safety.is_safe("main"));                                 // the stored one is unchanged
  EXPECT_TRUE(safety.store("main", report(1, 8)) == kStale);           // larger
  EXPECT_TRUE(safety.store("main", report(0, 8, false)) == kAccepted);
  EXPECT_FALSE(safety.is_safe("main"));

  // The window was destroyed: every report of its page is stale, the stored one is gone.
  ASSERT_TRUE(safety.store("main", report(0, 9)) == kAccepted);
  safety.bump_generation("main");
  EXPECT_EQ(safety.current_generation("main"), 1u);
  EXPECT_FALSE(safety.is_safe("main"));
  EXPECT_TRUE(safety.store("main", report(0, 10)) == kStale);  // smaller
  EXPECT_TRUE(safety.store("main", report(1, 1)) == kAccepted);
  EXPECT_EQ(safety.current_generation("ai-creator-menu"), 0u);  // generations are per label

  safety.bump_generation("magic-menu");
  EXPECT_EQ(safety.current_generation("magic-menu"), 0u);
}

TEST(EvictionSafety, AReloadedPageIsHeardFromItsFirstReportOnceItFetchedTheGeneration) {
  EvictionSafety safety;
  ASSERT_TRUE(safety.store("ai-creator-menu", report(0, 40)) == kAccepted);
  // The page reloads in the living window and starts over.
  EXPECT_EQ(safety.fetch_generation("ai-creator-menu"), 0u);
  EXPECT_FALSE(safety.is_safe("ai-creator-menu"));  // the old page's word no longer counts
  EXPECT_TRUE(safety.store("ai-creator-menu", report(0, 1)) == kAccepted);
  EXPECT_TRUE(safety.is_safe("ai-creator-menu"));
  EXPECT_TRUE(safety.store("ai-creator-menu", report(0, 1, false)) == kRefused);

  EXPECT_EQ(safety.fetch_generation("tasks-menu"), 0u);
}

}  // namespace
}  // namespace tavrelo::magic_menu
