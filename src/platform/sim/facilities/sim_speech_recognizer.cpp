#include "platform/sim/facilities/sim_speech_recognizer.h"

#include <mutex>

namespace tavrelo::platform::sim {

namespace {

class SimRecognitionSession final : public RecognitionSession {
 public:
  SimRecognitionSession(DesktopCore& core, RecognitionSink sink) : core_(core), sink_(std::move(sink)) {}

  void push_audio(std::span<const float>) override {}

  void finish() override {
    if (finished_) return;
    finished_ = true;
    RecognitionResult result{.is_final = true};
    {
      std::lock_guard guard(core_.mutex);
      if (!core_.recognition_script.empty()) {
        result.transcript = std::move(core_.recognition_script.front());
        core_.recognition_script.pop_front();
      }
    }
    if (!result.transcript.empty()) result.alternatives.push_back(result.transcript);
    sink_(result);
  }

 private:
  DesktopCore& core_;
  RecognitionSink sink_;
  bool finished_ = false;
};

}  // namespace

PocketsphinxRecognizer& SimSpeechRecognizer::decoder_for(const std::filesystem::path& grammar) {
  if (!decoder_ || decoder_grammar_ != grammar) {
    decoder_ = std::make_unique<PocketsphinxRecognizer>(PocketsphinxModel{.grammar = grammar});
    decoder_grammar_ = grammar;
  }
  return *decoder_;
}

Result<std::unique_ptr<RecognitionSession>> SimSpeechRecognizer::start(std::string_view language,
                                                                       RecognitionSink sink) {
  std::optional<std::filesystem::path> grammar;
  {
    std::lock_guard guard(core_.mutex);
    grammar = core_.recognition_grammar;
  }
  if (grammar) {
    std::lock_guard lock(decoder_mutex_);
    return decoder_for(*grammar).start(language, std::move(sink));
  }
  return std::unique_ptr<RecognitionSession>(std::make_unique<SimRecognitionSession>(core_, std::move(sink)));
}

}  // namespace tavrelo::platform::sim
