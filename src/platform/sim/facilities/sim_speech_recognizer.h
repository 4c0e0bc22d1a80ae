#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/sim/model/desktop_core.h"
#include "platform/speech/pocketsphinx_recognizer.h"
#include "platform/speech_recognizer.h"

namespace tavrelo::platform::sim {

// Hears what the script told it to (SimDesktop::script_recognition), whatever the audio: a
// session's final result is the next scripted text, or nothing when none is left. Any language.
// With a grammar set (SimDesktop::decode_recognition_audio) it decodes the audio instead, with
// the desktop's recognizer against that grammar.
class SimSpeechRecognizer final : public SpeechRecognizer {
 public:
  explicit SimSpeechRecognizer(DesktopCore& core) : core_(core) {}
  Result<std::unique_ptr<RecognitionSession>> start(std::string_view language, RecognitionSink sink) override;

 private:
  // The decoding recognizer for the grammar, kept while the grammar stays (its decoders load slowly).
  PocketsphinxRecognizer& decoder_for(const std::filesystem::path& grammar);

  DesktopCore& core_;
  std::mutex decoder_mutex_;
  std::filesystem::path decoder_grammar_;
  std::unique_ptr<PocketsphinxRecognizer> decoder_;
};

}  // namespace tavrelo::platform::sim
