#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "speech/session/audio_recorder.h"
#include "speech/session/live_transcription.h"
#include "speech/settings/dictation_settings.h"
#include "utils/json.h"

// The voice session machine behind the speech shortcuts: which press or release starts or ends a
// session, and the finishing step that waits briefly for the page's final transcript and hands a
// meaningful one to the session's action.
namespace tavrelo::speech {

// A finished session's transcript and what its action needs.
struct FinishedSession {
  std::uint64_t session_id = 0;
  SpeechMode mode = SpeechMode::dictate;
  std::string transcript;
  RecognitionAlternatives alternatives;
  std::string target_lang;
  std::uint64_t duration_ms = 0;
  Clock::SteadyTime stopped_at;  // the wait for the final transcript counts from here
};

// What the machine asks of the rest of the program. Window work must run on the main thread, so
// the overlay calls post there; `spawn` runs work off the caller's thread.
class SpeechSessionHost {
 public:
  virtual ~SpeechSessionHost() = default;
  virtual DictationSettings settings() = 0;
  virtual void remember_previous_foreground() = 0;
  // Shows the recording bar, then announces the session with "speech://recording-state".
  virtual void post_show_overlay(std::uint64_t session_id, SpeechMode mode,
                                 const std::string& target_lang) = 0;
  // Hides the overlay unless a newer session than `session_id` has started by then.
  virtual void post_hide_overlay_if_current(std::uint64_t session_id) = 0;
  virtual void emit(std::string_view event, const Json& payload) = 0;
  virtual void play_cue(std::uint8_t cue) = 0;
  virtual void preload_refinement_model(const DictationSettings& settings) = 0;
  // Dictation, translation or the spoken question; reports its own failures.
  virtual void run_action(const FinishedSession& session) = 0;
  virtual void spawn(std::function<void()> work) = 0;
};

inline constexpr std::chrono::milliseconds kHybridHoldThreshold{350};
inline constexpr std::chrono::milliseconds kFinalTranscriptWait{500};

inline constexpr std::uint8_t kCueActionFinished = 2;
inline constexpr std::uint8_t kCueNothingHeard = 4;

class SpeechSessionCoordinator {
 public:
  SpeechSessionCoordinator(SpeechSessionHost& host, SpeechSessionState& state, AudioRecorder& recorder,
                           std::shared_ptr<Clock> clock);

  // A press (`released` false) or release of the shortcut of `mode` (dictate, translate or
  // ask_anything).
  void handle_speech_shortcut(SpeechMode mode, bool released);

  // Waits for the final transcript, then runs the action or, with nothing meaningful heard, closes.
  void finish_speech_session(FinishedSession session);

 private:
  void start_session(SpeechMode mode, const DictationSettings& settings);
  void end_speech_recording(SpeechMode mode);
  bool is_current(std::uint64_t session_id) const { return state_.current_session_id() == session_id; }
  void emit_refinement_state(bool refining, SpeechMode mode, std::uint64_t session_id);

  SpeechSessionHost& host_;
  SpeechSessionState& state_;
  AudioRecorder& recorder_;
  std::shared_ptr<Clock> clock_;
  std::mutex session_mutex_;
  std::mutex press_mutex_;
  std::optional<Clock::SteadyTime> press_instant_;
};

// The "speech://recording-state" payload of a session.
Json recording_state_payload(bool active, SpeechMode mode, const std::string& target_lang,
                             std::uint64_t session_id);

// Whether a transcript holds anything to act on: an alphanumeric character once trimmed.
bool is_meaningful_transcript(std::string_view transcript);

}  // namespace tavrelo::speech
