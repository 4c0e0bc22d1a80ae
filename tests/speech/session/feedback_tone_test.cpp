#include "speech/session/feedback_tone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tavrelo::speech {
namespace {

float peak(const std::vector<float>& samples) {
  float peak = 0;
  for (const float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

TEST(FeedbackToneSamples, LengthsFadesAndPeaksFollowThePackTable) {
  struct Case {
    const char* pack;
    std::uint8_t cue;
    std::size_t samples;
    float amplitude;
  };
  const Case cases[] = {
      {"minimal_click", 0, 793, 0.08f}, {"modern_chime", 3, 6615, 0.12f},
      {"soft_pop", 2, 2646, 0.14f},     {"", 0, 3528, 0.12f},
      {"Soft_Pop", 2, 4410, 0.12f},  // not soft_pop: the chime row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pack) + " cue " + std::to_string(c.cue));
    const std::vector<float> samples = synthesize_feedback_samples(c.pack, c.cue);
    ASSERT_EQ(samples.size(), c.samples);
    EXPECT_EQ(samples.front(), 0.0f);
    EXPECT_LE(peak(samples), c.amplitude);
    EXPECT_GT(peak(samples), c.amplitude * 0.5f);
    EXPECT_LT(std::abs(samples.back()), c.amplitude * 0.01f);  // faded out
  }
}

// An output that keeps what it was given, or has no device.
class RecordingAudioOut final : public platform::AudioOut {
 public:
  bool has_device = true;
  std::vector<platform::Sound> played;

  Result<std::unique_ptr<platform::AudioSink>> open_sink() override {
    if (!has_device) return Error("no default output device");
    return std::unique_ptr<platform::AudioSink>(std::make_unique<Sink>(played));
  }

 private:
  class Sink final : public platform::AudioSink {
   public:
    explicit Sink(std::vector<platform::Sound>& played) : played_(played) {}
    void append(platform::Sound sound) override { played_.push_back(std::move(sound)); }
    void pause() override {}
    void resume() override {}
    void stop() override {}
    void set_speed(double) override {}
    bool empty() override { return true; }

   private:
    std::vector<platform::Sound>& played_;
  };
};

TEST(FeedbackToneSamples, TheShortestClickStaysUnderItsAmplitude) {
  EXPECT_LT(peak(synthesize_feedback_samples("minimal_click", 0)), 0.08f);
}

TEST(FeedbackTone, PlaysOneMonoBufferAt44100AndSkipsWithoutADevice) {
  RecordingAudioOut audio;
  synthesize_feedback_tone(audio, "Soft_Pop", 0);
  ASSERT_EQ(audio.played.size(), 1u);
  EXPECT_EQ(audio.played[0].name, "modern_chime-cue-0");
  EXPECT_EQ(audio.played[0].sample_rate, 44'100u);
  EXPECT_EQ(audio.played[0].channels, 1u);
  EXPECT_EQ(audio.played[0].samples, synthesize_feedback_samples("modern_chime", 0));

  audio.has_device = false;
  synthesize_feedback_tone(audio, "minimal_click", 1);
  EXPECT_EQ(audio.played.size(), 1u);
}

}  // namespace
}  // namespace tavrelo::speech
