#include "speech/session/feedback_cue.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "speech/settings/feedback_cue_state.h"

namespace tavrelo::speech {
namespace {

using namespace std::chrono_literals;

// The cues the installed tone player was asked for, with the pack of each.
class FeedbackCueTest : public ::testing::Test {
 protected:
  FeedbackCueTest() {
    set_feedback_tone_player([this](const std::string& pack, std::uint8_t cue) {
      std::lock_guard lock(mutex_);
      played_.emplace_back(pack, cue);
      changed_.notify_all();
    });
  }
  ~FeedbackCueTest() override {
    set_feedback_tone_player(nullptr);
    set_feedback_muted(false);
    set_feedback_soundpack("");
  }

  std::vector<std::pair<std::string, std::uint8_t>> played_within(std::chrono::milliseconds wait,
                                                                  std::size_t expected) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, wait, [&] { return played_.size() >= expected; });
    return played_;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::pair<std::string, std::uint8_t>> played_;
};

TEST_F(FeedbackCueTest, PlaysTheChosenPackOrTheDefault) {
  set_feedback_soundpack("");
  play_feedback_cue(0);
  ASSERT_EQ(played_within(5s, 1).size(), 1u);
  set_feedback_soundpack("minimal_click");
  play_feedback_cue(4);
  EXPECT_EQ(played_within(5s, 2),
            (std::vector<std::pair<std::string, std::uint8_t>>{{"modern_chime", 0}, {"minimal_click", 4}}));
}

TEST_F(FeedbackCueTest, MutedCuesAndTheSilentPackPlayNothing) {
  set_feedback_muted(true);
  play_feedback_cue(0);
  set_feedback_muted(false);
  set_feedback_soundpack("silent");
  play_feedback_cue(1);
  EXPECT_TRUE(played_within(100ms, 1).empty());
}

}  // namespace
}  // namespace tavrelo::speech
