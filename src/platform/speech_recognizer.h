#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "utils/result.h"

// Speech recognition on this machine: one utterance per session and language, 16 kHz mono
// samples in, partial and final transcripts out. Audio stays in memory.
namespace tavrelo::platform {

inline constexpr const char* kLanguageNotSupported = "language-not-supported";

struct RecognitionResult {
  std::string transcript;
  std::vector<std::string> alternatives;  // best first; the transcript is the first
  bool is_final = false;
};

// Called on the recognizer's own thread.
using RecognitionSink = std::function<void(const RecognitionResult& result)>;

class RecognitionSession {
 public:
  virtual ~RecognitionSession() = default;
  // Queues a batch and returns at once.
  virtual void push_audio(std::span<const float> samples) = 0;
  // Ends the utterance: the final result follows once the queued audio is decoded. Later
  // batches are dropped.
  virtual void finish() = 0;
};

class SpeechRecognizer {
 public:
  virtual ~SpeechRecognizer() = default;
  // Fails with kLanguageNotSupported for a language the recognizer has no model of.
  virtual Result<std::unique_ptr<RecognitionSession>> start(std::string_view language,
                                                            RecognitionSink sink) = 0;
};

}  // namespace tavrelo::platform
