#include "speech/read_aloud/tts_playback.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/sim/sim_desktop.h"
#include "speech/read_aloud/tone_voice.h"
#include "support/eventually.h"
#include "support/sim_platform.h"
#include "utils/base64.h"

namespace tavrelo::speech {
namespace {

using namespace std::chrono_literals;

using tavrelo::testing::eventually;

// Half a second of tone at 24 kHz: one word.
std::vector<std::uint8_t> one_word_wav() {
  return base64_decode(synthesize_tone_speech("hi", {}).audio_base64).value();
}

// Playback on the simulated desktop's output, timed by a manual clock that the sounds play on too.
class TtsPlaybackTest : public ::testing::Test {
 protected:
  platform::sim::SimDesktop& sim() { return *desktop_->sim(); }
  std::size_t sounds_played() { return sim().played_sounds().size(); }
  // Moves the clock on once the playback's watcher waits on it: a wait that began after the move
  // would count its time from there.
  void advance_while_watched(Clock::Duration by) {
    ASSERT_TRUE(eventually([&] { return clock_->waiting() > 0; })) << "no playback waits on the clock";
    clock_->advance(by);
  }

  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  testing::TempDir folder_;
  std::shared_ptr<platform::Platform> desktop_ = testing::make_sim_platform(folder_, clock_);
  TtsPlayback playback_{std::shared_ptr<platform::AudioOut>(desktop_, &desktop_->audio()), clock_};
};

TEST_F(TtsPlaybackTest, PlaysTheDecodedSoundAtItsSpeedUntilItEnds) {
  ASSERT_TRUE(playback_.start(one_word_wav(), 2.0f).ok());
  EXPECT_TRUE(playback_.is_playing()) << "queued before the start returns";
  const auto played = sim().played_sounds();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].frames, 12'000u);
  EXPECT_EQ(played[0].sample_rate, 24'000u);
  EXPECT_EQ(played[0].channels, 1);

  advance_while_watched(200ms);  // at twice the speed 0.4 s of the 0.5 s have played
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(playback_.is_playing());
  clock_->advance(100ms);
  EXPECT_TRUE(eventually([&] { return !playback_.is_playing(); }));
  EXPECT_TRUE(eventually([&] { return playback_.threads_running() == 0; }));
}

TEST_F(TtsPlaybackTest, PauseKeepsPlayingTrueAndHoldsTheSound) {
  ASSERT_TRUE(playback_.start(one_word_wav(), 1.0f).ok());
  playback_.pause();
  advance_while_watched(2s);
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(playback_.is_playing());
  EXPECT_EQ(playback_.threads_running(), 1u);
  playback_.resume();
  clock_->advance(600ms);
  EXPECT_TRUE(eventually([&] { return !playback_.is_playing(); }));
}

TEST_F(TtsPlaybackTest, StopEndsThePlaybackAtOnce) {
  ASSERT_TRUE(playback_.start(one_word_wav(), 1.0f).ok());
  playback_.stop();
  EXPECT_FALSE(playback_.is_playing());
  EXPECT_TRUE(eventually([&] { return playback_.threads_running() == 0; })) << "without the clock moving";
  playback_.stop();  // nothing plays: nothing happens
  playback_.pause();
  EXPECT_FALSE(playback_.is_playing());
}

TEST_F(TtsPlaybackTest, ANewerPlaybackWinsAndTheOlderThreadLeavesTheFlag) {
  ASSERT_TRUE(playback_.start(one_word_wav(), 1.0f).ok());
  ASSERT_TRUE(playback_.start(one_word_wav(), 1.0f).ok());
  EXPECT_EQ(playback_.generation(), 2u);
  EXPECT_TRUE(eventually([&] { return playback_.threads_running() == 1; })) << "without the clock moving";
  EXPECT_TRUE(playback_.is_playing());
  EXPECT_EQ(sounds_played(), 2u);
  advance_while_watched(600ms);
  EXPECT_TRUE(eventually([&] { return !playback_.is_playing(); }));
}

TEST_F(TtsPlaybackTest, FailuresLeaveTheCurrentSoundAlone) {
  ASSERT_TRUE(playback_.start(one_word_wav(), 1.0f).ok());

  const std::uint8_t not_audio[] = {'h', 'e', 'l', 'l', 'o'};
  const Status undecodable = playback_.start(not_audio, 1.0f);
  ASSERT_FALSE(undecodable.ok());
  EXPECT_EQ(undecodable.error_text().rfind("Audio decoder error: ", 0), 0u) << undecodable.error_text();

  sim().remove_audio_device(true);
  const Status no_device = playback_.start(one_word_wav(), 1.0f);
  EXPECT_EQ(no_device.error_text(), "No audio output device found: No audio output device is available");

  // The first sound still plays and is still watched: it ends on its own.
  EXPECT_TRUE(playback_.is_playing());
  EXPECT_EQ(sounds_played(), 1u);
  advance_while_watched(600ms);
  EXPECT_TRUE(eventually([&] { return !playback_.is_playing(); }));
}

TEST(InstalledTtsPlayback, TheProcessWideCallsReachOnlyAnInstalledPlayback) {
  const std::vector<std::uint8_t> wav = one_word_wav();
  EXPECT_EQ(start_tts_playback(wav, 1.0f).error_text(),
            "No audio output device found: no audio output is connected");
  EXPECT_FALSE(tts_is_playing());
  stop_current_playback();

  auto clock = std::make_shared<ManualClock>();
  testing::TempDir folder;
  std::shared_ptr<platform::Platform> desktop = testing::make_sim_platform(folder, clock);
  {
    const InstalledTtsPlayback installed(std::shared_ptr<platform::AudioOut>(desktop, &desktop->audio()),
                                         clock);
    ASSERT_TRUE(start_tts_playback(wav, 1.0f).ok());
    EXPECT_TRUE(tts_is_playing());
    pause_tts_playback();
    resume_tts_playback();
    stop_current_playback();
    EXPECT_FALSE(tts_is_playing());
    ASSERT_TRUE(start_tts_playback(wav, 1.0f).ok());
  }
  EXPECT_FALSE(tts_is_playing()) << "gone with its installation";
}

}  // namespace
}  // namespace tavrelo::speech
