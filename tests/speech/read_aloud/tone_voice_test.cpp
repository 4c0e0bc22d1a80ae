#include "speech/read_aloud/tone_voice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/sound_file_codec.h"
#include "speech/read_aloud/wav_pcm16.h"
#include "utils/base64.h"

namespace tavrelo::speech {
namespace {

std::vector<std::uint8_t> wav_of(const TtsSynthesizeResult& result) {
  auto bytes = base64_decode(result.audio_base64);
  EXPECT_TRUE(bytes.ok());
  return bytes.ok() ? std::move(bytes).value() : std::vector<std::uint8_t>{};
}

TtsOptions with(void (*change)(TtsOptions&)) {
  TtsOptions options;
  change(options);
  return options;
}

TEST(ToneWav, HeaderByteForByte) {
  const std::int16_t samples[] = {1, -2};
  const std::vector<std::uint8_t> expected = {'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W', 'A', 'V',  'E',
                                              'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,   1,    0,
                                              0xC0, 0x5D, 0,   0,   0x80, 0xBB, 0, 0, 2,   0,   16,   0,
                                              'd',  'a',  't', 'a', 4,    0,    0, 0, 1,   0,   0xFE, 0xFF};
  EXPECT_EQ(write_pcm16_wav(samples, 24'000), expected);
}

TEST(ToneWav, DurationWalksTheChunksToTheData) {
  const std::vector<std::int16_t> samples(24'000);
  std::vector<std::uint8_t> wav = write_pcm16_wav(samples, 24'000);
  EXPECT_EQ(wav_data_duration_ms(wav, 24'000), 1000u);
  EXPECT_EQ(wav_data_duration_ms(wav, 0), 0u);
  // A declared size past the end counts the bytes present.
  wav.resize(44 + 24'000);
  EXPECT_EQ(wav_data_duration_ms(wav, 24'000), 500u);
  // A chunk before the data is skipped by its size.
  std::vector<std::uint8_t> listed(wav.begin(), wav.begin() + 36);
  const std::uint8_t list_chunk[] = {'L', 'I', 'S', 'T', 2, 0, 0, 0, 'x', 'y'};
  listed.insert(listed.end(), std::begin(list_chunk), std::end(list_chunk));
  listed.insert(listed.end(), wav.begin() + 36, wav.end());
  EXPECT_EQ(wav_data_duration_ms(listed, 24'000), 500u);
  wav[8] = 'X';
  EXPECT_EQ(wav_data_duration_ms(wav, 24'000), std::nullopt);
}

TEST(ToneText, Preparation) {
  struct Case {
    const char* text;
    bool paralinguistics;
    const char* prepared;
  };
  const Case cases[] = {
      {"  ", true, "You need to provide some text to synthesize."},
      {"[laugh]", false, ""},
      {"[laugh]", true, "[laugh]."},
      {"Hello [laugh]", false, "Hello ."},
      {"[laughing] ok", false, " ok."},  // the longer tag goes first; no trimming afterwards
      {"  hello world \n", true, "Hello world."},
      {"hello!", true, "Hello!"},
      {"ok -", true, "Ok -"},
      {"what?", true, "What?"},
      {"straße", true, "Straße."},
      {"ßtraße", true, "SStraße."},  // the full upper-case mapping of the first character
      {"élan", true, "Élan."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(prepare_tone_text(c.text, c.paralinguistics), c.prepared);
  }
}

TEST(ToneSpeech, LengthFollowsTheWordsAndSpeed) {
  struct Case {
    const char* text;
    TtsOptions options;
    std::size_t samples;
    std::uint64_t duration_ms;
    std::uint64_t text_length;
  };
  const Case cases[] = {
      {"hello world", {}, 15'360, 640, 12},
      {"  ", {}, 61'440, 2560, 44},  // the eight words of the request for text
      {"[laugh]", with([](TtsOptions& o) { o.paralinguistics_enabled = false; }), 12'000, 500, 0},
      // 0.2 counts as 0.5 for the length: 3 words × 0.32 s ÷ 0.5.
      {"one two three", with([](TtsOptions& o) { o.speed = 0.2f; }), 46'080, 1920, 14},
      {"one", with([](TtsOptions& o) { o.speed = 2.0f; }), 12'000, 500, 4},  // the 0.5 s minimum
      {"one two three four", with([](TtsOptions& o) { o.speed = 100.0f; }), 12'000, 500, 19},
      {"hello world", with([](TtsOptions& o) { o.sample_rate = 16'000; }), 10'240, 640, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TtsSynthesizeResult result = synthesize_tone_speech(c.text, c.options);
    const std::vector<std::uint8_t> wav = wav_of(result);
    EXPECT_EQ(wav.size(), 44 + 2 * c.samples);
    EXPECT_EQ(result.duration_ms, c.duration_ms);
    EXPECT_EQ(result.text_length, c.text_length);
    EXPECT_EQ(result.sample_rate, c.options.sample_rate);
    EXPECT_EQ(result.voice_id, "system-default");
    EXPECT_FALSE(result.is_fallback);
  }
  EXPECT_EQ(wav_of(synthesize_tone_speech("hello world", {})).size(), 30'764u);
}

TEST(ToneSpeech, WorkIsBounded) {
  TtsOptions options;
  options.sample_rate = 1;
  EXPECT_EQ(synthesize_tone_speech("hi", options).sample_rate, 8'000u);
  options.sample_rate = 0;
  EXPECT_EQ(synthesize_tone_speech("hi", options).sample_rate, 8'000u);
  options.sample_rate = 4'000'000'000u;
  EXPECT_EQ(synthesize_tone_speech("hi", options).sample_rate, 48'000u);
  options.sample_rate = 8'000;
  options.speed = std::nanf("");
  EXPECT_EQ(synthesize_tone_speech("one two", options).duration_ms, 1280u) << "as the slowest speed";
  options.speed = -3.0f;
  std::string long_text;
  for (int i = 0; i < 5'000; ++i) long_text += "word ";
  EXPECT_EQ(synthesize_tone_speech(long_text, options).duration_ms, 600'000u) << "at most ten minutes";
}

// How much of the tone lies at `hz`, over its steady middle (Goertzel).
double power_at(const std::vector<float>& samples, double hz, double rate) {
  const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hz / rate);
  double previous = 0.0;
  double before = 0.0;
  for (std::size_t i = samples.size() / 4; i < 3 * samples.size() / 4; ++i) {
    const double current = samples[i] + coefficient * previous - before;
    before = previous;
    previous = current;
  }
  return previous * previous + before * before - coefficient * previous * before;
}

TEST(ToneSpeech, VoiceRowsSetTheFundamental) {
  struct Case {
    std::optional<std::string> voice;
    float pitch;
    double hz;
  };
  const Case cases[] = {
      {std::nullopt, 1.0f, 210},           {"system-default", 1.0f, 210}, {"system-narrator", 1.0f, 115},
      {"system-instructional", 1.0f, 140}, {"system-gentle", 1.0f, 225},  {"system-expressive", 1.0f, 255},
      {"System-Narrator", 1.0f, 180},  // compared exactly: any other id
      {"cloned-voice", 1.0f, 180},         {"system-default", 2.0f, 420},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.voice.value_or("(none)") + " pitch " + std::to_string(c.pitch));
    TtsOptions options;
    options.voice_id = c.voice;
    options.pitch = c.pitch;
    options.emotion_exaggeration = 0.0f;  // no vibrato: the fundamental stays put
    const TtsSynthesizeResult result = synthesize_tone_speech("one two three four", options);
    EXPECT_EQ(result.voice_id, c.voice.value_or("system-default")) << "returned as received";
    auto sound = platform::decode_sound_file(wav_of(result), "tone");
    ASSERT_TRUE(sound.ok()) << sound.error_text();
    EXPECT_EQ(sound->sample_rate, 24'000u);
    EXPECT_EQ(sound->channels, 1);
    const double at_fundamental = power_at(sound->samples, c.hz, 24'000);
    for (const double other : {115.0, 140.0, 180.0, 210.0, 225.0, 255.0, 420.0}) {
      const bool harmonic = other == 2 * c.hz || other == 3 * c.hz;
      if (other == c.hz || harmonic) continue;
      EXPECT_GT(at_fundamental, 20 * power_at(sound->samples, other, 24'000)) << other;
    }
  }
}

TEST(ToneSpeech, EnvelopeFadesInAndOut) {
  TtsOptions options;
  options.emotion_exaggeration = 0.0f;
  const TtsSynthesizeResult result = synthesize_tone_speech("one two three four", options);
  const std::vector<std::uint8_t> wav = wav_of(result);
  auto sample = [&](std::size_t i) {
    return static_cast<std::int16_t>(wav[44 + 2 * i] | (wav[45 + 2 * i] << 8));
  };
  const std::size_t count = (wav.size() - 44) / 2;
  EXPECT_EQ(sample(0), 0);
  int loudest = 0;
  for (std::size_t i = count / 4; i < count / 2; ++i) loudest = std::max(loudest, std::abs(int{sample(i)}));
  EXPECT_GT(loudest, 10'000);
  EXPECT_LE(loudest, 32'767);
  EXPECT_LT(std::abs(int{sample(count - 1)}), 100);
}

}  // namespace
}  // namespace tavrelo::speech
