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

Result<std::unique_ptr<RecognitionSession>> SimSpeechRecognizer::start(std::string_view,
                                                                       RecognitionSink sink) {
  return std::unique_ptr<RecognitionSession>(std::make_unique<SimRecognitionSession>(core_, std::move(sink)));
}

}  // namespace tavrelo::platform::sim
