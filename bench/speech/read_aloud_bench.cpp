#include <benchmark/benchmark.h>

#include <string>

#include "speech/read_aloud/spoken_run.h"
#include "speech/read_aloud/tone_voice.h"
#include "speech/read_aloud/tts_playback.h"

// The built-in voice: synthesising a text, and a speak call until the playback thread reports
// that the sound is queued (on an output that takes sounds at once, without storage).
namespace tavrelo::speech::bench {
namespace {

std::string words(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? " word" : "word");
  return text;
}

void BM_SynthesizeToneSpeech(benchmark::State& state) {
  const std::string text = words(static_cast<int>(state.range(0)));
  TtsOptions options;  // 24 kHz
  for (auto _ : state) benchmark::DoNotOptimize(synthesize_tone_speech(text, options));
}
BENCHMARK(BM_SynthesizeToneSpeech)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

// The waveform alone, without the WAV file and its base64 text.
void BM_ToneSamples(benchmark::State& state) {
  const std::string text = words(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(synthesize_tone_samples(text, {}));
}
BENCHMARK(BM_ToneSamples)->Arg(100)->Unit(benchmark::kMillisecond);

class InstantSink final : public platform::AudioSink {
 public:
  void append(platform::Sound sound) override { benchmark::DoNotOptimize(sound.samples.data()); }
  void pause() override {}
  void resume() override {}
  void stop() override {}
  void set_speed(double) override {}
  bool empty() override { return false; }
};

class InstantOutput final : public platform::AudioOut {
 public:
  Result<std::unique_ptr<platform::AudioSink>> open_sink() override {
    return std::unique_ptr<platform::AudioSink>(std::make_unique<InstantSink>());
  }
};

void BM_SpeakToStartReport(benchmark::State& state) {
  const InstalledTtsPlayback playback(std::make_shared<InstantOutput>(), std::make_shared<RealClock>());
  const std::string text = words(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(speak_text(text, {}));
  stop_current_playback();
}
BENCHMARK(BM_SpeakToStartReport)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo::speech::bench
