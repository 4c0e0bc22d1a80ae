#pragma once

#include <chrono>
#include <functional>
#include <string_view>

#include "platform/audio_out.h"
#include "utils/result.h"

// Speech synthesis on this machine: a text in one language becomes mono samples, kept in memory.
namespace tavrelo::platform {

inline constexpr const char* kSynthesisLanguageNotSupported = "language-not-supported";
inline constexpr const char* kSynthesisCancelled = "synthesis-cancelled";

struct SpeechRequest {
  std::string_view text;      // UTF-8
  std::string_view language;  // a language tag ("id", "en-US")
  float rate = 1.0f;          // 1 is 200 words a minute
};

// Asked between chunks of audio; true stops the synthesis.
using SynthesisCancelled = std::function<bool()>;

class SpeechSynthesizer {
 public:
  virtual ~SpeechSynthesizer() = default;
  // The whole utterance, cut at `max_duration`. Fails with kSynthesisLanguageNotSupported for a
  // language it has no voice of, with kSynthesisCancelled once `cancelled` said so.
  virtual Result<Sound> synthesize(const SpeechRequest& request, std::chrono::seconds max_duration,
                                   const SynthesisCancelled& cancelled) = 0;
};

}  // namespace tavrelo::platform
