#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/speech/pocketsphinx_recognizer.h"

// Decoding ten seconds of English speech with the full language model, as a dictation does.
namespace tavrelo::platform::bench {
namespace {

// Sentences spoken by espeak-ng, repeated to ten seconds of 16 kHz samples.
std::vector<float> ten_seconds_of_speech() {
  std::random_device entropy;
  const auto folder =
      std::filesystem::temp_directory_path() / ("tavrelo-asr-bench-" + std::to_string(entropy()));
  std::filesystem::create_directories(folder);
  const auto wav = folder / "speech.wav";
  const auto raw = folder / "speech.raw";
  const std::string command = "espeak-ng -s 150 -w '" + wav.string() +
                              "' 'please send the quarterly report to the marketing team before the meeting "
                              "tomorrow morning' && sox '" +
                              wav.string() + "' -r 16000 -c 1 -b 16 -e signed-integer '" + raw.string() + "'";
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(raw, std::ios::binary);
  std::vector<float> sentence;
  std::int16_t value = 0;
  while (in.read(reinterpret_cast<char*>(&value), sizeof value)) sentence.push_back(value / 32768.0f);
  std::filesystem::remove_all(folder);
  std::vector<float> samples;
  while (!sentence.empty() && samples.size() < 160'000)
    samples.insert(samples.end(), sentence.begin(), sentence.end());
  samples.resize(std::min<std::size_t>(samples.size(), 160'000));
  return samples;
}

// One utterance from the first batch to its final result.
Status decode(SpeechRecognizer& recognizer, const std::vector<float>& samples) {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  auto session = recognizer.start("en-US", [&](const RecognitionResult& result) {
    if (!result.is_final) return;
    std::lock_guard lock(mutex);
    finished = true;
    done.notify_all();
  });
  if (!session) return session.error();
  for (std::size_t at = 0; at < samples.size(); at += 8000)
    (*session)->push_audio(std::span(samples).subspan(at, std::min<std::size_t>(8000, samples.size() - at)));
  (*session)->finish();
  std::unique_lock lock(mutex);
  done.wait(lock, [&] { return finished; });
  return {};
}

void BM_DecodeTenSecondsOfSpeech(benchmark::State& state) {
  const std::vector<float> samples = ten_seconds_of_speech();
  if (samples.empty()) {
    state.SkipWithError("espeak-ng or sox is missing");
    return;
  }
  PocketsphinxRecognizer recognizer;
  // The model loads once, with the program's first session; the figure is the decoding.
  if (Status loaded = decode(recognizer, std::vector<float>(1600, 0.0f)); !loaded) {
    state.SkipWithError(loaded.error_text().c_str());
    return;
  }
  for (auto _ : state) {
    if (Status decoded = decode(recognizer, samples); !decoded)
      state.SkipWithError(decoded.error_text().c_str());
  }
}
BENCHMARK(BM_DecodeTenSecondsOfSpeech)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace tavrelo::platform::bench
