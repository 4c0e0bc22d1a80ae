#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/session/speech_mode.h"
#include "utils/clock.h"

// The native side of a voice session's page: which session is the newest, its mode, and the
// transcript the page reports for it. Pushes carrying an older session's id are dropped, so a late
// message of a finished session never overwrites a newer one's record.
namespace tavrelo::speech {

// One candidate list per final recognition result of the page, best first.
using RecognitionAlternatives = std::vector<std::vector<std::string>>;

// One push of `speech_sync_live_transcription`.
struct LiveTranscriptionPush {
  std::string transcription;
  std::optional<std::uint64_t> session_id;  // none: the newest session
  std::optional<RecognitionAlternatives> alternatives;
  bool finalized = false;
};

class SpeechSessionState {
 public:
  explicit SpeechSessionState(std::shared_ptr<Clock> clock);

  // The newest session's id; 0 before the first session.
  std::uint64_t current_session_id() const { return session_counter_.load(); }

  // Counts a new session and hands it an empty record; every finishing task still waiting for an
  // older session's final transcript stops waiting. Returns the new id.
  std::uint64_t begin_session();

  std::optional<SpeechMode> active_mode() const;
  void set_active_mode(SpeechMode mode);
  void clear_active_mode();

  // Stores a trimmed transcript for session `id` (0: the newest); a stale id stores nothing.
  void update_live_transcription(std::uint64_t id, std::string_view text);
  void apply_push(const LiveTranscriptionPush& push);

  // The session's text (or alternatives), left empty behind; empty when the record is another
  // session's.
  std::string take_live_transcription(std::uint64_t id);
  RecognitionAlternatives take_recognition_alternatives(std::uint64_t id);

  // Waits until the record is marked final or belongs to another session, at most until `deadline`.
  void wait_for_final_transcript(std::uint64_t id, Clock::SteadyTime deadline);

 private:
  void store_alternatives(std::uint64_t pushed_id, const RecognitionAlternatives& alternatives);
  void finalize(std::uint64_t id);

  struct Record {
    std::string text;
    RecognitionAlternatives alternatives;
    std::uint64_t session_id = 0;
    bool finalized = false;
  };

  std::shared_ptr<Clock> clock_;
  std::atomic<std::uint64_t> session_counter_{0};
  mutable std::mutex mode_mutex_;
  std::optional<SpeechMode> active_mode_;
  std::mutex record_mutex_;
  std::condition_variable final_transcript_;
  Record record_;
};

// The process-wide state, on the process clock.
SpeechSessionState& speech_session_state();

}  // namespace tavrelo::speech
