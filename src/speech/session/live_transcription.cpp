#include "speech/session/live_transcription.h"

#include <utility>

#include "speech/speech_log.h"
#include "utils/log.h"
#include "utils/utf8.h"

namespace tavrelo::speech {

namespace {

void log_stale(std::string_view what, std::uint64_t pushed, std::uint64_t current) {
  log::debug(kSpeechLogTarget, "Discarding stale " + std::string(what) + " from session " +
                                   std::to_string(pushed) + " (current: " + std::to_string(current) + ")");
}

}  // namespace

SpeechSessionState::SpeechSessionState(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {}

std::uint64_t SpeechSessionState::begin_session() {
  const std::uint64_t id = session_counter_.fetch_add(1) + 1;
  {
    std::lock_guard lock(record_mutex_);
    record_ = Record{.session_id = id};
  }
  final_transcript_.notify_all();
  return id;
}

std::optional<SpeechMode> SpeechSessionState::active_mode() const {
  std::lock_guard lock(mode_mutex_);
  return active_mode_;
}

void SpeechSessionState::set_active_mode(SpeechMode mode) {
  std::lock_guard lock(mode_mutex_);
  active_mode_ = mode;
}

void SpeechSessionState::clear_active_mode() {
  std::lock_guard lock(mode_mutex_);
  active_mode_.reset();
}

void SpeechSessionState::update_live_transcription(std::uint64_t id, std::string_view text) {
  const std::uint64_t current = current_session_id();
  if (id != 0 && id != current) {
    log_stale("live transcription", id, current);
    return;
  }
  std::lock_guard lock(record_mutex_);
  record_.session_id = current;
  record_.text = std::string(utf8::trim_white_space(text));
}

void SpeechSessionState::apply_push(const LiveTranscriptionPush& push) {
  const std::uint64_t id = push.session_id.value_or(current_session_id());
  update_live_transcription(id, push.transcription);
  if (push.alternatives) store_alternatives(id, *push.alternatives);
  if (push.finalized) finalize(id);
}

void SpeechSessionState::store_alternatives(std::uint64_t pushed_id,
                                            const RecognitionAlternatives& alternatives) {
  const std::uint64_t current = current_session_id();
  if (pushed_id != 0 && pushed_id != current) {
    log_stale("recognition alternatives", pushed_id, current);
    return;
  }
  std::lock_guard lock(record_mutex_);
  record_.session_id = current;
  record_.alternatives = alternatives;
}

void SpeechSessionState::finalize(std::uint64_t id) {
  const std::uint64_t current = current_session_id();
  const std::uint64_t session = id == 0 ? current : id;
  if (session != current) {
    log_stale("transcription finalization", session, current);
    return;
  }
  {
    std::lock_guard lock(record_mutex_);
    if (record_.session_id != current) return;
    record_.finalized = true;
  }
  final_transcript_.notify_all();
}

std::string SpeechSessionState::take_live_transcription(std::uint64_t id) {
  std::lock_guard lock(record_mutex_);
  if (record_.session_id != id) return {};
  return std::exchange(record_.text, {});
}

RecognitionAlternatives SpeechSessionState::take_recognition_alternatives(std::uint64_t id) {
  std::lock_guard lock(record_mutex_);
  if (record_.session_id != id) return {};
  return std::exchange(record_.alternatives, {});
}

void SpeechSessionState::wait_for_final_transcript(std::uint64_t id, Clock::SteadyTime deadline) {
  std::unique_lock lock(record_mutex_);
  clock_->wait_until(lock, final_transcript_, deadline,
                     [&] { return record_.session_id != id || record_.finalized; });
}

SpeechSessionState& speech_session_state() {
  static SpeechSessionState state(process_clock_handle());
  return state;
}

}  // namespace tavrelo::speech
