#include "platform/speech/espeak_synthesizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tavrelo::platform {
namespace {

using std::chrono::seconds;

TEST(EspeakVoice, ThePrimarySubtagOfTheOfferedVoicesOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"en", "en"}, {"en-US", "en"}, {"ID-id", "id"}, {"id_ID", "id"},
      {"fr", ""},   {"", ""},        {"eng", ""},     {"../en", ""},
  };
  for (const auto& [tag, voice] : cases) EXPECT_EQ(espeak_voice_for(tag), voice) << tag;
}

TEST(EspeakWordsPerMinute, TwoHundredTimesTheRateWithinTheEnginesRange) {
  const std::pair<float, int> cases[] = {
      {1.0f, 200},
      {1.25f, 250},
      {0.5f, 100},
      {0.1f, 80},
      {10.0f, 450},
      {std::numeric_limits<float>::quiet_NaN(), 200},
      {std::numeric_limits<float>::infinity(), 200},
      {-3.0f, 80},
  };
  for (const auto& [rate, wpm] : cases) EXPECT_EQ(espeak_words_per_minute(rate), wpm) << rate;
}

double loudness(const Sound& sound) {
  double sum = 0;
  for (const float sample : sound.samples) sum += static_cast<double>(sample) * sample;
  return sound.samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(sound.samples.size()));
}

TEST(EspeakSynthesizer, SpeaksEnglishAndIndonesianAsAudibleMonoSound) {
  EspeakSynthesizer synthesizer;
  for (const char* language : {"en-US", "id"}) {
    const auto spoken =
        synthesizer.synthesize({"Selamat pagi, good morning.", language, 1.0f}, seconds(60), {});
    ASSERT_TRUE(spoken.ok()) << language << ": " << spoken.error_text();
    EXPECT_EQ(spoken->channels, 1);
    EXPECT_EQ(spoken->sample_rate, 22050u);
    EXPECT_GT(spoken->samples.size(), 22050u / 2) << language;  // more than half a second
    EXPECT_GT(loudness(*spoken), 0.01) << language;
  }
}

TEST(EspeakSynthesizer, FasterSpeechIsShorter) {
  EspeakSynthesizer synthesizer;
  const std::string text = "One two three four five six seven eight nine ten.";
  const auto normal = synthesizer.synthesize({text, "en", 1.0f}, seconds(60), {});
  const auto fast = synthesizer.synthesize({text, "en", 2.0f}, seconds(60), {});
  ASSERT_TRUE(normal.ok() && fast.ok());
  EXPECT_LT(fast->samples.size(), normal->samples.size() * 3 / 4);
}

TEST(EspeakSynthesizer, TheLengthIsCutAtTheLimitAndACancelStopsIt) {
  EspeakSynthesizer synthesizer;
  std::string long_text;
  for (int i = 0; i < 40; ++i) long_text += "This sentence keeps the engine talking for a while. ";
  const auto cut = synthesizer.synthesize({long_text, "en", 1.0f}, seconds(1), {});
  ASSERT_TRUE(cut.ok()) << cut.error_text();
  EXPECT_EQ(cut->samples.size(), 22050u);

  int asked = 0;
  const auto cancelled =
      synthesizer.synthesize({long_text, "en", 1.0f}, seconds(60), [&] { return ++asked > 2; });
  ASSERT_FALSE(cancelled.ok());
  EXPECT_EQ(cancelled.error_text(), kSynthesisCancelled);
}

TEST(EspeakSynthesizer, ALanguageWithoutAVoiceIsRefused) {
  EspeakSynthesizer synthesizer;
  const auto refused = synthesizer.synthesize({"Bonjour", "fr-FR", 1.0f}, seconds(60), {});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error_text(), kSynthesisLanguageNotSupported);
}

}  // namespace
}  // namespace tavrelo::platform
