#include "speech/session/live_recognition.h"

#include <utility>

namespace tavrelo::speech {

namespace {

constexpr const char* kNoRecognizer = "Speech recognition is not available";

}  // namespace

void LiveRecognition::set_recognizer(std::shared_ptr<platform::SpeechRecognizer> recognizer) {
  std::unique_ptr<platform::RecognitionSession> dropped;
  std::lock_guard lock(mutex_);
  recognizer_ = std::move(recognizer);
  dropped = std::move(running_);
}

Status LiveRecognition::start(std::uint64_t session_id, std::string_view language, ResultListener listener) {
  const std::uint64_t id = session_id != 0 ? session_id : sessions_.current_session_id();
  std::unique_ptr<platform::RecognitionSession> dropped;
  std::lock_guard lock(mutex_);
  if (recognizer_ == nullptr) return Error(kNoRecognizer);
  auto started = recognizer_->start(
      language, [this, id, listener = std::move(listener)](const platform::RecognitionResult& result) {
        LiveTranscriptionPush push{
            .transcription = result.transcript, .session_id = id, .finalized = result.is_final};
        if (result.is_final && !result.alternatives.empty())
          push.alternatives = RecognitionAlternatives{result.alternatives};
        sessions_.apply_push(push);
        if (listener) listener(id, result);
      });
  if (!started) return started.error();
  dropped = std::exchange(running_, std::move(started).value());
  session_id_ = id;
  return {};
}

void LiveRecognition::stop() {
  std::lock_guard lock(mutex_);
  if (running_) running_->finish();
}

void LiveRecognition::feed(std::span<const float> samples) {
  std::lock_guard lock(mutex_);
  if (running_ && session_id_ == sessions_.current_session_id()) running_->push_audio(samples);
}

LiveRecognition& live_recognition() {
  static LiveRecognition recognition(speech_session_state());
  return recognition;
}

}  // namespace tavrelo::speech
