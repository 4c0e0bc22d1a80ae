#include "speech/read_aloud/tone_voice.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "speech/read_aloud/wav_pcm16.h"
#include "speech/text/characters.h"
#include "utils/base64.h"
#include "utils/utf8.h"

namespace tavrelo::speech {

namespace {

constexpr std::string_view kNothingToSay = "You need to provide some text to synthesize.";

constexpr std::string_view kExpressiveTags[] = {
    "[laughing]", "[laugh]",    "[chuckle]", "[sigh]", "[gasp]",    "[whisper]",  "[cough]",     "[excited]",
    "[pause]",    "[emphasis]", "[inhale]",  "[tsk]",  "[singing]", "[shouting]", "[screaming]",
};

struct VoiceTone {
  float base_hz;
  float second_harmonic;
  float third_harmonic;
};

VoiceTone voice_tone(const std::optional<std::string>& voice_id) {
  const std::string_view id = voice_id ? std::string_view(*voice_id) : kDefaultVoiceId;
  if (id == "system-narrator") return {115.0f, 0.55f, 0.35f};
  if (id == "system-instructional") return {140.0f, 0.45f, 0.25f};
  if (id == "system-default") return {210.0f, 0.4f, 0.2f};
  if (id == "system-gentle") return {225.0f, 0.35f, 0.15f};
  if (id == "system-expressive") return {255.0f, 0.5f, 0.3f};
  return {180.0f, 0.4f, 0.2f};
}

std::string upper_case_first(std::string_view text) {
  std::int32_t end = 0;
  UChar32 first = 0;
  U8_NEXT(text.data(), end, static_cast<std::int32_t>(text.size()), first);
  if (first < 0) return std::string(text);  // not a character: left as it is
  std::string upper;
  icu::UnicodeString(first).toUpper(icu::Locale::getRoot()).toUTF8String(upper);
  return upper + std::string(text.substr(static_cast<std::size_t>(end)));
}

bool ends_a_sentence(std::string_view text) {
  return !text.empty() && std::string_view(".!?,-").find(text.back()) != std::string_view::npos;
}

float tone_seconds(std::string_view prepared, float speed) {
  const auto words = static_cast<float>(std::max<std::uint64_t>(count_spoken_words(prepared), 1));
  return std::min(std::max(0.5f, words * 0.32f / bounded_speed(speed)), kMaxToneSeconds);
}

}  // namespace

std::string prepare_tone_text(std::string_view text, bool paralinguistics_enabled) {
  const std::string_view trimmed = utf8::trim_white_space(text);
  if (trimmed.empty()) return std::string(kNothingToSay);
  std::string prepared(trimmed);
  if (!paralinguistics_enabled) {
    for (const std::string_view tag : kExpressiveTags) utf8::replace_all(prepared, tag, "");
  }
  if (prepared.empty()) return prepared;
  prepared = upper_case_first(prepared);
  if (!ends_a_sentence(prepared)) prepared += '.';
  return prepared;
}

std::uint64_t count_spoken_words(std::string_view text) {
  std::uint64_t words = 0;
  bool in_word = false;
  for (const char32_t c : characters_of(text)) {
    if (u_isUWhiteSpace(static_cast<UChar32>(c))) {
      in_word = false;
    } else if (!in_word) {
      in_word = true;
      ++words;
    }
  }
  return words;
}

std::uint32_t bounded_sample_rate(std::uint32_t sample_rate) {
  return std::clamp(sample_rate, kMinToneSampleRate, kMaxToneSampleRate);
}

float bounded_speed(float speed) {
  if (std::isnan(speed)) return kMinToneSpeed;
  return std::clamp(speed, kMinToneSpeed, kMaxToneSpeed);
}

std::vector<std::int16_t> synthesize_tone_samples(std::string_view prepared, const TtsOptions& options) {
  const VoiceTone tone = voice_tone(options.voice_id);
  const float rate = static_cast<float>(bounded_sample_rate(options.sample_rate));
  const float duration = tone_seconds(prepared, options.speed);
  const auto count = static_cast<std::size_t>(duration * rate);
  const float base = tone.base_hz * options.pitch;
  const float vibrato = 20.0f * options.emotion_exaggeration;
  constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

  std::vector<std::int16_t> samples;
  samples.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / rate;
    const float p = t / duration;
    const float envelope = p < 0.05f ? p / 0.05f : (p > 0.95f ? (1.0f - p) / 0.05f : 1.0f);
    const float f = std::max(80.0f, base + vibrato * std::sin(2.0f * kTwoPi * p));
    // The phase is frequency times time; sin 2x and sin 3x follow from sin x and cos x.
    float s1 = 0.0f;
    float c1 = 0.0f;
    ::sincosf(kTwoPi * f * t, &s1, &c1);
    const float s2 = 2.0f * s1 * c1;
    const float s3 = s1 * (3.0f - 4.0f * s1 * s1);
    const float s = (s1 + tone.second_harmonic * s2 + tone.third_harmonic * s3) * 0.25f * envelope * 32767.0f;
    samples.push_back(std::isnan(s) ? 0 : static_cast<std::int16_t>(std::clamp(s, -32768.0f, 32767.0f)));
  }
  return samples;
}

ToneSpeech synthesize_tone_wav(std::string_view text, const TtsOptions& options) {
  const std::string prepared = prepare_tone_text(text, options.paralinguistics_enabled);
  const std::uint32_t rate = bounded_sample_rate(options.sample_rate);
  ToneSpeech speech;
  speech.wav = write_pcm16_wav(synthesize_tone_samples(prepared, options), rate);
  const std::uint64_t words = std::max<std::uint64_t>(count_spoken_words(prepared), 1);
  speech.result.duration_ms =
      wav_data_duration_ms(speech.wav, rate).value_or(std::max<std::uint64_t>(320 * words, 400));
  speech.result.sample_rate = rate;
  speech.result.text_length = prepared.size();
  speech.result.voice_id = options.voice_id.value_or(std::string(kDefaultVoiceId));
  return speech;
}

TtsSynthesizeResult synthesize_tone_speech(std::string_view text, const TtsOptions& options) {
  ToneSpeech speech = synthesize_tone_wav(text, options);
  speech.result.audio_base64 = base64_encode(std::span<const std::uint8_t>(speech.wav));
  return std::move(speech.result);
}

}  // namespace tavrelo::speech
