#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "clipboard/recommendations/recommendation_task.h"
#include "clipboard/recommendations/recommendations_fixture.h"
#include "database/preference_store.h"

namespace tavrelo::clipboard::tests {
namespace {

using namespace std::chrono_literals;
using recommendations::kRecommendationsEnabledPreference;

TEST_F(RecommendationTest, TheAnalysisIsOnUnlessSwitchedOffExplicitly) {
  EXPECT_TRUE(recommendations::recommendations_enabled()) << "missing";
  const std::pair<const char*, bool> cases[] = {
      {"true", true}, {"false", false}, {"TRUE", false}, {"", false}};
  for (const auto& [stored, enabled] : cases) {
    set_preference(kRecommendationsEnabledPreference, stored);
    EXPECT_EQ(recommendations::recommendations_enabled(), enabled) << '"' << stored << '"';
  }
}

class RecommendationLoopTest : public RecommendationTest {
 protected:
  void start_loop() {
    loop_ = std::jthread([this, started = clock_->steady_now()](std::stop_token stop) {
      recommendations::run_recommendation_loop(*clock_, stop, started, [this]() -> Status {
        ++passes_;
        return Error("pass refused");
      });
    });
  }
  // Time for the loop to see an advance that should change nothing (it polls in short slices).
  static void settle() { std::this_thread::sleep_for(100ms); }

  std::atomic<int> passes_{0};
  std::jthread loop_;
};

TEST_F(RecommendationLoopTest, NoPassBeforeFifteenMinutesThenOnePerPeriod) {
  start_loop();
  advance(899s);
  settle();
  EXPECT_EQ(passes_.load(), 0);
  advance(1s);
  EXPECT_TRUE(eventually([&] { return passes_.load() == 1; }));
  // A failed pass does not end the loop.
  advance(900s);
  EXPECT_TRUE(eventually([&] { return passes_.load() == 2; }));
}

TEST_F(RecommendationLoopTest, ASwitchedOffAnalysisSkipsItsPeriodsUntilTheSettingGoes) {
  set_preference(kRecommendationsEnabledPreference, "false");
  start_loop();
  advance(900s);
  settle();
  advance(900s);
  settle();
  EXPECT_EQ(passes_.load(), 0);
  ASSERT_TRUE(database::delete_preference(kRecommendationsEnabledPreference).ok());
  advance(900s);
  EXPECT_TRUE(eventually([&] { return passes_.load() == 1; }));
}

}  // namespace
}  // namespace tavrelo::clipboard::tests
