#include "services/assistant/pending_ai_prompt.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace tavrelo::assistant {
namespace {

using namespace std::chrono_literals;

class PendingAiPromptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_process_clock(clock_);
    discard_pending_ai_prompt();
  }
  void TearDown() override {
    discard_pending_ai_prompt();
    set_process_clock(std::make_shared<RealClock>());
  }

  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
};

TEST_F(PendingAiPromptTest, LifetimeEndsAfterExactlyThirtySeconds) {
  struct Case {
    Clock::Duration waited;
    bool delivered;
  };
  for (const Case& c : {Case{0s, true}, Case{30s, true}, Case{30s + 1ns, false}, Case{31s, false}}) {
    park_pending_ai_prompt(Json{{"prompt", "p"}});
    clock_->advance(c.waited);
    EXPECT_EQ(take_pending_ai_prompt().has_value(), c.delivered) << c.waited.count();
    EXPECT_FALSE(take_pending_ai_prompt().has_value()) << "the slot is empty afterwards";
  }
}

TEST_F(PendingAiPromptTest, ConcurrentTakesNeverShareOnePrompt) {
  constexpr int kRounds = 200;
  constexpr int kTakers = 4;
  for (int round = 0; round < kRounds; ++round) {
    park_pending_ai_prompt(Json{{"round", round}});
    std::atomic<int> delivered{0};
    std::vector<std::jthread> takers;
    for (int t = 0; t < kTakers; ++t)
      takers.emplace_back([&] {
        if (take_pending_ai_prompt()) ++delivered;
      });
    takers.clear();
    ASSERT_EQ(delivered.load(), 1) << round;
  }
}

}  // namespace
}  // namespace tavrelo::assistant
