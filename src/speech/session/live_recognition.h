#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>

#include "platform/speech_recognizer.h"
#include "speech/session/live_transcription.h"
#include "utils/result.h"

// The desktop's recognizer running for one voice session: the session's sample batches go to
// it, and each of its results updates the session's live transcript as the page's pushes do
// (a final result marks it finalized) before it is announced.
namespace tavrelo::speech {

class LiveRecognition {
 public:
  // Called on the recognizer's thread after the transcript record took the result.
  using ResultListener = std::function<void(std::uint64_t session_id, const platform::RecognitionResult&)>;

  explicit LiveRecognition(SpeechSessionState& sessions) : sessions_(sessions) {}

  // Null: nothing recognises (start fails).
  void set_recognizer(std::shared_ptr<platform::SpeechRecognizer> recognizer);

  // Starts recognising for the session (0: the newest), dropping an utterance still running.
  Status start(std::uint64_t session_id, std::string_view language, ResultListener listener);
  // Ends the utterance; its final result follows.
  void stop();
  // Queues a batch while the utterance belongs to the newest session.
  void feed(std::span<const float> samples);

 private:
  SpeechSessionState& sessions_;
  std::mutex mutex_;
  std::shared_ptr<platform::SpeechRecognizer> recognizer_;
  std::uint64_t session_id_ = 0;
  std::unique_ptr<platform::RecognitionSession> running_;
};

// The process-wide one, over the process's session state.
LiveRecognition& live_recognition();

}  // namespace tavrelo::speech
