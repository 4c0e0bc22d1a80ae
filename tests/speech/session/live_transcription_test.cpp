#include "speech/session/live_transcription.h"

#include <gtest/gtest.h>

#include <future>

namespace tavrelo::speech {
namespace {

using namespace std::chrono_literals;

class LiveTranscriptionTest : public ::testing::Test {
 protected:
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  SpeechSessionState state_{clock_};

  void push(std::string text, std::optional<std::uint64_t> id = std::nullopt,
            std::optional<RecognitionAlternatives> alternatives = std::nullopt, bool finalized = false) {
    state_.apply_push({std::move(text), id, std::move(alternatives), finalized});
  }
};

TEST_F(LiveTranscriptionTest, SessionIdsCountFromOneAndEachStartEmptiesTheRecord) {
  EXPECT_EQ(state_.current_session_id(), 0u);
  EXPECT_EQ(state_.begin_session(), 1u);
  push("  hello world \n", std::nullopt, RecognitionAlternatives{{"hello world", "yellow world"}});
  EXPECT_EQ(state_.begin_session(), 2u);
  EXPECT_EQ(state_.take_live_transcription(2), "");
  EXPECT_TRUE(state_.take_recognition_alternatives(2).empty());
}

TEST_F(LiveTranscriptionTest, PushesOfTheCurrentSessionAreStoredTrimmedAndTakenOnce) {
  const auto id = state_.begin_session();
  push("\u3000 first draft ", id);
  push(" second\tdraft ", 0u, RecognitionAlternatives{{"second draft", "seconds draft"}, {"ok"}});
  EXPECT_EQ(state_.take_live_transcription(id), "second\tdraft");
  EXPECT_EQ(state_.take_live_transcription(id), "");
  EXPECT_EQ(state_.take_recognition_alternatives(id),
            (RecognitionAlternatives{{"second draft", "seconds draft"}, {"ok"}}));
  EXPECT_TRUE(state_.take_recognition_alternatives(id).empty());
}

TEST_F(LiveTranscriptionTest, StalePushesChangeNothing) {
  const auto old_id = state_.begin_session();
  const auto id = state_.begin_session();
  push("current", id, RecognitionAlternatives{{"current"}});
  push("late text", old_id, RecognitionAlternatives{{"late"}}, true);
  EXPECT_EQ(state_.take_live_transcription(old_id), "");
  EXPECT_EQ(state_.take_live_transcription(id), "current");
  EXPECT_EQ(state_.take_recognition_alternatives(id), (RecognitionAlternatives{{"current"}}));

  // The stale finalization did not end a wait for the current session.
  const auto deadline = clock_->steady_now() + 500ms;
  auto waited = std::async(std::launch::async, [&] { state_.wait_for_final_transcript(id, deadline); });
  EXPECT_EQ(waited.wait_for(50ms), std::future_status::timeout);
  clock_->advance(500ms);
  waited.get();
}

TEST_F(LiveTranscriptionTest, AbsentOrNullAlternativesKeepTheStoredOnes) {
  const auto id = state_.begin_session();
  push("a", id, RecognitionAlternatives{{"a", "ah"}});
  push("a b", id);
  EXPECT_EQ(state_.take_recognition_alternatives(id), (RecognitionAlternatives{{"a", "ah"}}));
}

TEST_F(LiveTranscriptionTest, AFinalizationEndsTheWaitBeforeItsDeadline) {
  const auto id = state_.begin_session();
  const auto deadline = clock_->steady_now() + 500ms;
  auto waited = std::async(std::launch::async, [&] { state_.wait_for_final_transcript(id, deadline); });
  EXPECT_EQ(waited.wait_for(50ms), std::future_status::timeout);
  push("done", std::nullopt, std::nullopt, true);
  EXPECT_EQ(waited.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(state_.take_live_transcription(id), "done");
}

TEST_F(LiveTranscriptionTest, ANewSessionEndsTheOlderSessionsWait) {
  const auto id = state_.begin_session();
  const auto deadline = clock_->steady_now() + 500ms;
  auto waited = std::async(std::launch::async, [&] { state_.wait_for_final_transcript(id, deadline); });
  EXPECT_EQ(waited.wait_for(50ms), std::future_status::timeout);
  state_.begin_session();
  EXPECT_EQ(waited.wait_for(5s), std::future_status::ready);
}

TEST_F(LiveTranscriptionTest, TheDeadlineEndsTheWaitSilently) {
  const auto id = state_.begin_session();
  push("partial", id);
  const auto deadline = clock_->steady_now() + 500ms;
  auto waited = std::async(std::launch::async, [&] { state_.wait_for_final_transcript(id, deadline); });
  clock_->advance(499ms);
  EXPECT_EQ(waited.wait_for(50ms), std::future_status::timeout);
  clock_->advance(1ms);
  EXPECT_EQ(waited.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(state_.take_live_transcription(id), "partial");
}

}  // namespace
}  // namespace tavrelo::speech
