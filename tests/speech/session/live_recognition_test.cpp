#include "speech/session/live_recognition.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavrelo::speech {
namespace {

// Counts what reaches its sessions and reports through the sink when the test says so.
class ScriptedRecognizer final : public platform::SpeechRecognizer {
 public:
  struct Session final : platform::RecognitionSession {
    Session(ScriptedRecognizer& owner, platform::RecognitionSink sink)
        : owner(owner), sink(std::move(sink)) {}
    void push_audio(std::span<const float> samples) override { owner.fed += samples.size(); }
    void finish() override {
      sink({.transcript = owner.heard, .alternatives = {owner.heard, "alt"}, .is_final = true});
    }
    ScriptedRecognizer& owner;
    platform::RecognitionSink sink;
  };

  Result<std::unique_ptr<platform::RecognitionSession>> start(std::string_view language,
                                                              platform::RecognitionSink sink) override {
    if (language != "en") return Error(platform::kLanguageNotSupported);
    auto session = std::make_unique<Session>(*this, std::move(sink));
    latest = session.get();
    return std::unique_ptr<platform::RecognitionSession>(std::move(session));
  }

  std::size_t fed = 0;
  std::string heard = "hello world";
  Session* latest = nullptr;
};

class LiveRecognitionTest : public ::testing::Test {
 protected:
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  SpeechSessionState sessions_{clock_};
  LiveRecognition recognition_{sessions_};
  std::shared_ptr<ScriptedRecognizer> recognizer_ = std::make_shared<ScriptedRecognizer>();
};

TEST_F(LiveRecognitionTest, ResultsBecomeTheSessionsFinalTranscript) {
  EXPECT_EQ(recognition_.start(0, "en", {}).error_text(), "Speech recognition is not available");
  recognition_.set_recognizer(recognizer_);
  const std::uint64_t id = sessions_.begin_session();
  std::vector<std::uint64_t> announced;
  ASSERT_TRUE(recognition_.start(0, "en", [&](std::uint64_t session, const platform::RecognitionResult&) {
    announced.push_back(session);
  }));
  const std::vector<float> batch(800, 0.1f);
  recognition_.feed(batch);
  EXPECT_EQ(recognizer_->fed, 800u);

  recognition_.stop();
  EXPECT_EQ(announced, std::vector<std::uint64_t>{id});
  // The record is finalized: a finishing step would not wait.
  sessions_.wait_for_final_transcript(id, clock_->steady_now() + std::chrono::hours(1));
  EXPECT_EQ(sessions_.take_live_transcription(id), "hello world");
  EXPECT_EQ(sessions_.take_recognition_alternatives(id), (RecognitionAlternatives{{"hello world", "alt"}}));
}

TEST_F(LiveRecognitionTest, AnOlderSessionsUtteranceGetsNoAudioAndChangesNothing) {
  recognition_.set_recognizer(recognizer_);
  const std::uint64_t old_id = sessions_.begin_session();
  ASSERT_TRUE(recognition_.start(old_id, "en", {}));
  const std::uint64_t new_id = sessions_.begin_session();
  recognition_.feed(std::vector<float>(800, 0.1f));
  EXPECT_EQ(recognizer_->fed, 0u);
  recognition_.stop();
  EXPECT_EQ(sessions_.take_live_transcription(new_id), "");

  EXPECT_EQ(recognition_.start(new_id, "id-ID", {}).error_text(), platform::kLanguageNotSupported);
}

}  // namespace
}  // namespace tavrelo::speech
