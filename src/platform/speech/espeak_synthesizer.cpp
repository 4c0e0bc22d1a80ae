#include "platform/speech/espeak_synthesizer.h"

#include <espeak-ng/espeak_ng.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "utils/log.h"
#include "utils/shared_library.h"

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

// The engine's library, opened at the first utterance: with the sound libraries it brings it is a
// good part of what a start would otherwise load.
struct EngineFunctions {
  decltype(espeak_ng_InitializePath)* initialize_path = nullptr;
  decltype(espeak_ng_Initialize)* initialize = nullptr;
  decltype(espeak_ng_InitializeOutput)* initialize_output = nullptr;
  decltype(espeak_SetSynthCallback)* set_synth_callback = nullptr;
  decltype(espeak_ng_GetSampleRate)* get_sample_rate = nullptr;
  decltype(espeak_ng_SetVoiceByName)* set_voice_by_name = nullptr;
  decltype(espeak_ng_SetParameter)* set_parameter = nullptr;
  decltype(espeak_ng_Synthesize)* synthesize = nullptr;
};

Result<EngineFunctions> open_engine_library() {
  SharedLibrary library("libespeak-ng.so.1");
  EngineFunctions f;
  library.bind(f.initialize_path, "espeak_ng_InitializePath");
  library.bind(f.initialize, "espeak_ng_Initialize");
  library.bind(f.initialize_output, "espeak_ng_InitializeOutput");
  library.bind(f.set_synth_callback, "espeak_SetSynthCallback");
  library.bind(f.get_sample_rate, "espeak_ng_GetSampleRate");
  library.bind(f.set_voice_by_name, "espeak_ng_SetVoiceByName");
  library.bind(f.set_parameter, "espeak_ng_SetParameter");
  library.bind(f.synthesize, "espeak_ng_Synthesize");
  TAVRELO_TRY(library.status());
  return f;
}

constexpr std::string_view kSpeechLogTarget = "tavrelo_lib::platform::speech";
constexpr const char* kEngineDidNotStart =
    "Speech synthesis is not available: the speech engine did not start";

struct Engine {
  std::mutex mutex;  // the engine's state is process-wide
  EngineFunctions functions;
  Result<int> sample_rate = Error("not started");
};

Engine& engine() {
  static Engine instance;
  static std::once_flag started;
  std::call_once(started, [] {
    auto opened = open_engine_library();
    if (!opened) {
      log::warn(kSpeechLogTarget,
                "[SPEECH] The speech engine's library could not be opened: " + opened.error_text());
      instance.sample_rate = Error(kEngineDidNotStart);
      return;
    }
    const EngineFunctions& f = instance.functions = *opened;
    f.initialize_path(nullptr);
    if (f.initialize(nullptr) != ENS_OK ||
        f.initialize_output(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK) {
      instance.sample_rate = Error(kEngineDidNotStart);
      return;
    }
    f.set_synth_callback(on_samples);
    instance.sample_rate = f.get_sample_rate();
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
  const EngineFunctions& f = shared.functions;
  if (f.set_voice_by_name(voice.c_str()) != ENS_OK) return Error(kSynthesisLanguageNotSupported);
  (void)f.set_parameter(espeakRATE, espeak_words_per_minute(request.rate), 0);

  Collector collector;
  collector.max_samples = static_cast<std::size_t>(rate) * static_cast<std::size_t>(max_duration.count());
  collector.cancelled = &cancelled;
  const std::string text(request.text);  // the engine reads up to a terminating zero
  (void)f.synthesize(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                     &collector);
  if (collector.was_cancelled) return Error(kSynthesisCancelled);
  return Sound{"speech synthesis", static_cast<std::uint32_t>(rate), 1, std::move(collector.samples)};
}

}  // namespace tavrelo::platform
