#pragma once

#include <string>
#include <string_view>

#include "platform/speech_synthesizer.h"

namespace tavrelo::platform {

// The language's voice name of the local engine: the tag's primary subtag when it is one of the
// voices offered ("en", "id"); empty otherwise.
std::string espeak_voice_for(std::string_view language);
// Words per minute for a page's rate: the normal 200 times the rate, within 80 to 450.
int espeak_words_per_minute(float rate);

// The local speech engine. It has one process-wide state, so utterances are made one at a time.
class EspeakSynthesizer final : public SpeechSynthesizer {
 public:
  Result<Sound> synthesize(const SpeechRequest& request, std::chrono::seconds max_duration,
                           const SynthesisCancelled& cancelled) override;
};

}  // namespace tavrelo::platform
