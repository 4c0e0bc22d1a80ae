#include "platform/speech/espeak_synthesizer.h"

#include <espeak-ng/espeak_ng.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <mutex>

namespace tavrelo::platform {

namespace {

constexpr std::array<std::string_view, 2> kVoices = {"en", "id"};
// A rate of 1 is 200 words a minute, the pace the read-aloud reader shows words at for it.
constexpr int kWordsPerMinuteAtRateOne = 200;

// What one utterance collects; reached from the engine's callback through its user data.
struct Collector {
  std::vector<float> samples;
  std::size_t max_samples = 0;
  const SynthesisCancelled* cancelled = nullptr;
  bool was_cancelled = false;
};

// Returning 1 tells the engine to stop.
int on_samples(short* wave, int count, espeak_EVENT* events) {
  if (events == nullptr || events->user_data == nullptr) return 0;
  auto& collector = *static_cast<Collector*>(events->user_data);
  if (*collector.cancelled && (*collector.cancelled)()) {
    collector.was_cancelled = true;
    return 1;
  }
  if (wave == nullptr || count <= 0) return 0;
  const std::size_t room = collector.max_samples - collector.samples.size();
  const std::size_t taken = std::min(room, static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < taken; ++i) collector.samples.push_back(static_cast<float>(wave[i]) / 32768.0f);
  return collector.samples.size() >= collector.max_samples ? 1 : 0;
}

struct Engine {
  std::mutex mutex;  // the engine's state is process-wide
  Result<int> sample_rate = Error("not started");
};

Engine& engine() {
  static Engine instance;
  static std::once_flag started;
  std::call_once(started, [] {
    espeak_ng_InitializePath(nullptr);
    if (espeak_ng_Initialize(nullptr) != ENS_OK ||
        espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK) {
      instance.sample_rate = Error("Speech synthesis is not available: the speech engine did not start");
      return;
    }
    espeak_SetSynthCallback(on_samples);
    instance.sample_rate = espeak_ng_GetSampleRate();
  });
  return instance;
}

}  // namespace

std::string espeak_voice_for(std::string_view language) {
  std::string primary(language.substr(0, language.find_first_of("-_")));
  std::ranges::transform(primary, primary.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::ranges::find(kVoices, primary) != kVoices.end() ? primary : std::string();
}

int espeak_words_per_minute(float rate) {
  if (!std::isfinite(rate)) return kWordsPerMinuteAtRateOne;
  const double wpm = std::round(static_cast<double>(rate) * kWordsPerMinuteAtRateOne);
  return static_cast<int>(std::clamp(wpm, double{espeakRATE_MINIMUM}, double{espeakRATE_MAXIMUM}));
}

Result<Sound> EspeakSynthesizer::synthesize(const SpeechRequest& request, std::chrono::seconds max_duration,
                                            const SynthesisCancelled& cancelled) {
  const std::string voice = espeak_voice_for(request.language);
  if (voice.empty()) return Error(kSynthesisLanguageNotSupported);
  Engine& shared = engine();
  std::lock_guard lock(shared.mutex);
  TAVRELO_ASSIGN_OR_RETURN(const int rate, shared.sample_rate);
  if (espeak_ng_SetVoiceByName(voice.c_str()) != ENS_OK) return Error(kSynthesisLanguageNotSupported);
  (void)espeak_ng_SetParameter(espeakRATE, espeak_words_per_minute(request.rate), 0);

  Collector collector;
  collector.max_samples = static_cast<std::size_t>(rate) * static_cast<std::size_t>(max_duration.count());
  collector.cancelled = &cancelled;
  const std::string text(request.text);  // the engine reads up to a terminating zero
  (void)espeak_ng_Synthesize(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                             &collector);
  if (collector.was_cancelled) return Error(kSynthesisCancelled);
  return Sound{"speech synthesis", static_cast<std::uint32_t>(rate), 1, std::move(collector.samples)};
}

}  // namespace tavrelo::platform
