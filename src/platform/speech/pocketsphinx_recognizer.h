#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/speech_recognizer.h"

// The desktop's recognizer: pocketsphinx with its US English acoustic model, decoding on a thread
// of each session's own. A decoder takes a while to load, so a finished session's decoder is kept
// for the next one.
namespace tavrelo::platform {

struct PocketsphinxModel {
  std::filesystem::path acoustic_model = "/usr/share/pocketsphinx/model/en-us/en-us";
  std::filesystem::path dictionary = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict";
  std::filesystem::path language_model = "/usr/share/pocketsphinx/model/en-us/en-us.lm.bin";
  // A JSGF grammar to decode against instead of the language model.
  std::optional<std::filesystem::path> grammar;
  std::size_t max_alternatives = 5;
};

// English ("en", "en-US" and the like, any case) only.
class PocketsphinxRecognizer final : public SpeechRecognizer {
 public:
  explicit PocketsphinxRecognizer(PocketsphinxModel model = {});
  ~PocketsphinxRecognizer() override;
  Result<std::unique_ptr<RecognitionSession>> start(std::string_view language, RecognitionSink sink) override;

  struct DecoderPool;

 private:
  PocketsphinxModel model_;
  std::shared_ptr<DecoderPool> pool_;  // shared with the sessions, which may outlive the recognizer
};

bool is_english_language(std::string_view language);

}  // namespace tavrelo::platform
