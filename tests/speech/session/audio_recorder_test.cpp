#include "speech/session/audio_recorder.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/eventually.h"

namespace tavrelo::speech {
namespace {

using namespace std::chrono_literals;

using tavrelo::testing::eventually;

class AudioRecorderTest : public ::testing::Test {
 protected:
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  std::vector<std::uint8_t> cues_;
  AudioRecorder recorder_{clock_, [this](std::uint8_t cue) { cues_.push_back(cue); }};
};

TEST_F(AudioRecorderTest, StopHandsOverTheRecordedSamplesAndTheMeasuredDuration) {
  recorder_.start();
  const std::vector<float> first = {0.1f, -0.2f}, second = {0.3f};
  EXPECT_TRUE(recorder_.append_samples(first));
  EXPECT_TRUE(recorder_.append_samples(second));
  clock_->advance(1234ms);
  const RecordedAudio audio = recorder_.stop();
  EXPECT_EQ(audio.samples, (std::vector<float>{0.1f, -0.2f, 0.3f}));
  EXPECT_EQ(audio.duration_ms, 1234u);
  EXPECT_EQ(cues_, (std::vector<std::uint8_t>{kCueRecordingStarted, kCueRecordingStopped}));
  EXPECT_FALSE(recorder_.recording());
}

TEST_F(AudioRecorderTest, ARecordingWithoutSamplesYieldsTheQuietFiller) {
  recorder_.start();
  clock_->advance(300ms);
  const RecordedAudio audio = recorder_.stop();
  EXPECT_EQ(audio.duration_ms, 300u);
  ASSERT_EQ(audio.samples.size(), 12'800u);
  EXPECT_EQ(audio.samples.front(), 0.02f);
  EXPECT_EQ(audio.samples.back(), 0.02f);
}

TEST(SilentRecordingFiller, LengthFollowsTheDurationAboveTheFloor) {
  EXPECT_EQ(silent_recording_filler(0).size(), 12'800u);
  EXPECT_EQ(silent_recording_filler(2500).size(), 40'000u);
}

TEST_F(AudioRecorderTest, StopWithoutARecordingGivesNothingAndPlaysNoCue) {
  const RecordedAudio audio = recorder_.stop();
  EXPECT_TRUE(audio.samples.empty());
  EXPECT_EQ(audio.duration_ms, 0u);
  EXPECT_TRUE(cues_.empty());
}

TEST_F(AudioRecorderTest, BatchesOutsideARecordingAreDropped) {
  const std::vector<float> batch = {0.5f, 0.5f};
  EXPECT_FALSE(recorder_.append_samples(batch));
  recorder_.start();
  const RecordedAudio audio = recorder_.stop();
  EXPECT_EQ(audio.samples.size(), 12'800u);  // the filler: nothing from before the start
  EXPECT_FALSE(recorder_.append_samples(batch));
}

TEST_F(AudioRecorderTest, RestartingEmptiesTheBuffer) {
  recorder_.start();
  const std::vector<float> batch = {0.5f};
  recorder_.append_samples(batch);
  recorder_.start();
  recorder_.append_samples(std::vector<float>{0.25f});
  EXPECT_EQ(recorder_.stop().samples, std::vector<float>{0.25f});
}

TEST_F(AudioRecorderTest, TheBufferHoldsAtMostTheSafetyCutoffsSamples) {
  recorder_.start();
  const std::vector<float> almost(kMaxRecordedSamples - 1, 0.1f);
  EXPECT_TRUE(recorder_.append_samples(almost));
  const std::vector<float> over = {0.2f, 0.3f};
  EXPECT_FALSE(recorder_.append_samples(over));
  const RecordedAudio audio = recorder_.stop();
  ASSERT_EQ(audio.samples.size(), kMaxRecordedSamples);
  EXPECT_EQ(audio.samples.back(), 0.2f);
}

TEST_F(AudioRecorderTest, TheWatchdogClearsTheFlagAtTheSafetyCutoff) {
  recorder_.start();
  clock_->advance(1799s + 900ms);
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(recorder_.recording());
  clock_->advance(600ms);  // the watchdog polls every 500 ms
  ASSERT_TRUE(eventually([&] { return !recorder_.recording(); }));
  // Only the flag is cleared: a later stop finds no recording.
  EXPECT_TRUE(recorder_.stop().samples.empty());
}

TEST_F(AudioRecorderTest, AnOlderWatchdogNeverCutsANewerRecording) {
  recorder_.start();
  clock_->advance(1000s);
  recorder_.start();
  clock_->advance(1000s);
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(recorder_.recording());
  clock_->advance(800s);
  ASSERT_TRUE(eventually([&] { return !recorder_.recording(); }));
}

}  // namespace
}  // namespace tavrelo::speech
