#include "speech/session/feedback_tone.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>

#include "utils/log.h"

namespace tavrelo::speech {

namespace {

constexpr std::string_view kFeedbackLogTarget = "tavrelo_lib::speech::audio::feedback";
constexpr auto kPlaybackPoll = std::chrono::milliseconds(5);
constexpr auto kPlaybackGrace = std::chrono::seconds(2);

struct Sweep {
  float from_hz;
  float to_hz;
  float duration_ms;
};

struct TonePack {
  std::string_view name;
  float amplitude;
  std::array<Sweep, 5> cues;
};

constexpr TonePack kModernChime{
    "modern_chime",
    0.12f,
    {{{440, 880, 80}, {880, 440, 80}, {587.33f, 880, 100}, {220, 160, 150}, {330, 220, 90}}}};
constexpr TonePack kMinimalClick{
    "minimal_click",
    0.08f,
    {{{1800, 2400, 18}, {2400, 1200, 18}, {2000, 3000, 25}, {600, 400, 35}, {800, 500, 20}}}};
constexpr TonePack kSoftPop{
    "soft_pop", 0.14f, {{{320, 580, 45}, {580, 280, 45}, {400, 720, 60}, {180, 120, 80}, {260, 180, 50}}}};

const TonePack& pack_named(std::string_view name) {
  if (name == kMinimalClick.name) return kMinimalClick;
  if (name == kSoftPop.name) return kSoftPop;
  return kModernChime;
}

float envelope(float progress) {
  if (progress < 0.1f) return progress / 0.1f;
  if (progress > 0.8f) return (1.0f - progress) / 0.2f;
  return 1.0f;
}

}  // namespace

std::vector<float> synthesize_feedback_samples(std::string_view soundpack, std::uint8_t cue) {
  const TonePack& pack = pack_named(soundpack);
  const Sweep& sweep = pack.cues[std::min<std::size_t>(cue, pack.cues.size() - 1)];
  constexpr auto rate = static_cast<float>(kFeedbackToneRate);
  const float count = std::max(0.0f, sweep.duration_ms / 1000.0f * rate);
  const auto n = static_cast<std::size_t>(count);
  std::vector<float> samples(n);
  for (std::size_t i = 0; i < n; ++i) {
    const float progress = static_cast<float>(i) / static_cast<float>(n);
    const float time = static_cast<float>(i) / rate;
    const float frequency = sweep.from_hz + (sweep.to_hz - sweep.from_hz) * progress;
    samples[i] =
        std::sin(2.0f * std::numbers::pi_v<float> * frequency * time) * pack.amplitude * envelope(progress);
  }
  return samples;
}

void synthesize_feedback_tone(platform::AudioOut& audio, std::string_view soundpack, std::uint8_t cue) {
  auto sink = audio.open_sink();
  if (!sink) {
    log::debug(kFeedbackLogTarget,
               "Feedback audio cue playback skipped: No audio output device: " + sink.error_text());
    return;
  }
  const TonePack& pack = pack_named(soundpack);
  std::vector<float> samples = synthesize_feedback_samples(soundpack, cue);
  const auto length = std::chrono::milliseconds(samples.size() * 1000 / kFeedbackToneRate);
  (*sink)->append(platform::Sound{.name = std::string(pack.name) + "-cue-" + std::to_string(cue),
                                  .sample_rate = kFeedbackToneRate,
                                  .channels = 1,
                                  .samples = std::move(samples)});
  // Played to the end before the sink closes; a sink that never drains is let go after a grace.
  const auto give_up = std::chrono::steady_clock::now() + length + kPlaybackGrace;
  while (!(*sink)->empty() && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(kPlaybackPoll);
}

}  // namespace tavrelo::speech
