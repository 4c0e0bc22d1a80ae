#pragma once

#include "platform/sim/model/desktop_core.h"
#include "platform/speech_recognizer.h"

namespace tavrelo::platform::sim {

// Hears what the script told it to (SimDesktop::script_recognition), whatever the audio: a
// session's final result is the next scripted text, or nothing when none is left. Any language.
class SimSpeechRecognizer final : public SpeechRecognizer {
 public:
  explicit SimSpeechRecognizer(DesktopCore& core) : core_(core) {}
  Result<std::unique_ptr<RecognitionSession>> start(std::string_view language, RecognitionSink sink) override;

 private:
  DesktopCore& core_;
};

}  // namespace tavrelo::platform::sim
