#include "speech/session/session_coordinator.h"

#include <algorithm>

#include "speech/speech_log.h"
#include "speech/text/characters.h"
#include "utils/log.h"

namespace tavrelo::speech {

namespace {

constexpr std::string_view kRecordingStateEvent = "speech://recording-state";
constexpr std::string_view kRefinementStateEvent = "speech://refinement-state";

bool toggles(std::string_view trigger_mode) {
  return trigger_mode == "toggle" || trigger_mode == "press_to_toggle" || trigger_mode == "hybrid";
}

}  // namespace

Json recording_state_payload(bool active, SpeechMode mode, const std::string& target_lang,
                             std::uint64_t session_id) {
  return Json{{"active", active},
              {"mode", speech_mode_name(mode)},
              {"target_lang", target_lang},
              {"session_id", session_id}};
}

bool is_meaningful_transcript(std::string_view transcript) {
  const std::u32string characters = characters_of(transcript);
  return std::ranges::any_of(characters, is_alphanumeric_char);
}

SpeechSessionCoordinator::SpeechSessionCoordinator(SpeechSessionHost& host, SpeechSessionState& state,
                                                   AudioRecorder& recorder, std::shared_ptr<Clock> clock)
    : host_(host), state_(state), recorder_(recorder), clock_(std::move(clock)) {}

void SpeechSessionCoordinator::handle_speech_shortcut(SpeechMode mode, bool released) {
  const DictationSettings settings = host_.settings();
  if (released) {
    if (settings.trigger_mode == "hybrid") {
      std::optional<Clock::SteadyTime> pressed;
      {
        std::lock_guard lock(press_mutex_);
        pressed = press_instant_;
      }
      if (!pressed || clock_->steady_now() - *pressed < kHybridHoldThreshold) return;
    } else if (settings.trigger_mode != "push_to_talk") {
      return;
    }
    std::unique_lock lock(session_mutex_);
    if (!state_.active_mode()) return;
    state_.clear_active_mode();
    lock.unlock();
    end_speech_recording(mode);
    return;
  }

  std::unique_lock lock(session_mutex_);
  if (toggles(settings.trigger_mode) && recorder_.recording() && state_.active_mode() == mode) {
    state_.clear_active_mode();
    lock.unlock();
    end_speech_recording(mode);
    return;
  }
  start_session(mode, settings);
}

void SpeechSessionCoordinator::start_session(SpeechMode mode, const DictationSettings& settings) {
  host_.remember_previous_foreground();
  state_.set_active_mode(mode);
  {
    std::lock_guard lock(press_mutex_);
    press_instant_ = clock_->steady_now();
  }
  const std::uint64_t id = state_.begin_session();
  state_.update_live_transcription(id, "");
  recorder_.start();
  if ((mode == SpeechMode::dictate || mode == SpeechMode::translate) &&
      settings.transcription_mode == "smart") {
    host_.spawn([this, settings] { host_.preload_refinement_model(settings); });
  }
  host_.post_show_overlay(id, mode, settings.translation_target_lang);
}

void SpeechSessionCoordinator::end_speech_recording(SpeechMode mode) {
  {
    std::lock_guard lock(session_mutex_);
    state_.clear_active_mode();
  }
  FinishedSession session{.session_id = state_.current_session_id(), .mode = mode};
  RecordedAudio audio = recorder_.stop();
  session.duration_ms = audio.duration_ms;
  session.stopped_at = clock_->steady_now();
  session.transcript = state_.take_live_transcription(session.session_id);
  session.alternatives = state_.take_recognition_alternatives(session.session_id);
  session.target_lang = host_.settings().translation_target_lang;
  host_.emit(kRecordingStateEvent,
             recording_state_payload(false, mode, session.target_lang, session.session_id));
  host_.spawn([this, session = std::move(session)]() mutable { finish_speech_session(std::move(session)); });
}

void SpeechSessionCoordinator::finish_speech_session(FinishedSession session) {
  const std::uint64_t id = session.session_id;
  state_.wait_for_final_transcript(id, session.stopped_at + kFinalTranscriptWait);
  if (std::string text = state_.take_live_transcription(id); !text.empty())
    session.transcript = std::move(text);
  if (auto alternatives = state_.take_recognition_alternatives(id); !alternatives.empty()) {
    session.alternatives = std::move(alternatives);
  }

  if (!is_meaningful_transcript(session.transcript)) {
    log::info(kSpeechLogTarget,
              "No meaningful speech transcription recorded; skipping text injection and closing overlay");
    host_.play_cue(kCueNothingHeard);
    emit_refinement_state(false, session.mode, id);
    host_.post_hide_overlay_if_current(id);
    return;
  }
  emit_refinement_state(true, session.mode, id);
  if (!is_current(id)) {
    log::info(kSpeechLogTarget, "Speech session superseded (gen " + std::to_string(id) + " vs current " +
                                    std::to_string(state_.current_session_id()) + "); skipping processing");
    return;
  }
  host_.run_action(session);
  host_.play_cue(kCueActionFinished);
  if (is_current(id)) emit_refinement_state(false, session.mode, id);
  if (session.mode == SpeechMode::dictate || session.mode == SpeechMode::translate) {
    host_.post_hide_overlay_if_current(id);
  }
}

void SpeechSessionCoordinator::emit_refinement_state(bool refining, SpeechMode mode,
                                                     std::uint64_t session_id) {
  host_.emit(kRefinementStateEvent,
             Json{{"refining", refining}, {"mode", speech_mode_name(mode)}, {"session_id", session_id}});
}

}  // namespace tavrelo::speech
