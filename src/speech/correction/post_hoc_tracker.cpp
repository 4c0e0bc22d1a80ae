#include "speech/correction/post_hoc_tracker.h"

#include "speech/correction/post_hoc_metrics.h"
#include "speech/speech_log.h"
#include "speech/text/characters.h"
#include "utils/log.h"
#include "utils/threads/runtime.h"
#include "utils/utf8.h"

namespace tavrelo::speech {

namespace {

bool ends_watch(char32_t c) {
  return c == U'\t' || c == U'\n' || c == U'\r';
}
bool is_control(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

PostHocTracker::PostHocTracker(std::shared_ptr<Clock> clock, Finisher finish)
    : clock_(std::move(clock)), finish_(std::move(finish)) {}

void PostHocTracker::start(std::string_view injected_text, std::int64_t history_id,
                           platform::WindowHandle target_window) {
  if (utf8::trim_white_space(injected_text).empty()) return;
  std::vector<std::string> words = clean_words(injected_text);
  if (words.empty()) return;

  std::lock_guard lock(mutex_);
  if (session_) finish_locked();
  const std::size_t word_count = words.size();
  session_ = PostHocSession{.injected_text = std::string(injected_text),
                            .words = std::move(words),
                            .started_at = clock_->steady_now(),
                            .history_id = history_id,
                            .target_window = target_window};
  log::info(kSpeechLogTarget, "Started post-hoc edit tracking for history #" + std::to_string(history_id) +
                                  " (" + std::to_string(word_count) + " words, HWND " +
                                  std::to_string(target_window) +
                                  ", duration: " + std::to_string(kPostHocWindow.count()) + "s)");
}

void PostHocTracker::track_keystroke(std::optional<char32_t> character, bool is_backspace, bool is_other_edit,
                                     platform::WindowHandle foreground_window) {
  std::lock_guard lock(mutex_);
  if (!session_) return;
  PostHocSession& session = *session_;
  if (clock_->steady_now() - session.started_at > kPostHocWindow) return finish_locked();
  if (foreground_window != 0 && session.target_window != 0 && foreground_window != session.target_window) {
    log::info(kSpeechLogTarget, "Post-hoc session #" + std::to_string(session.history_id) +
                                    " finalized early due to window focus change (from HWND " +
                                    std::to_string(session.target_window) + " to " +
                                    std::to_string(foreground_window) + ")");
    return finish_locked();
  }
  if (is_backspace) {
    if (!session.typed_text.empty()) {
      session.typed_text.pop_back();
    } else if (session.backspaces_beyond != UINT64_MAX) {
      ++session.backspaces_beyond;
    }
  } else if (is_other_edit) {
    if (session.other_edits != UINT64_MAX) ++session.other_edits;
  } else if (character) {
    if (ends_watch(*character)) return finish_locked();
    if (!is_control(*character)) session.typed_text.push_back(*character);
  }
}

bool PostHocTracker::active() const {
  std::lock_guard lock(mutex_);
  return session_.has_value();
}

void PostHocTracker::finish_locked() {
  PostHocSession finished = std::move(*session_);
  session_.reset();
  finish_(std::move(finished));
}

namespace {

PostHocTracker& process_tracker() {
  static PostHocTracker tracker(process_clock_handle(), [](PostHocSession session) {
    runtime::process_runtime().spawn_blocking([session = std::move(session)](const runtime::AbortHandle&) {
      update_speech_post_hoc_metrics(session);
    });
  });
  return tracker;
}

}  // namespace

void start_post_hoc_tracking(std::string_view injected_text, std::int64_t history_id,
                             platform::WindowHandle target_window) {
  process_tracker().start(injected_text, history_id, target_window);
}

void track_post_hoc_keystroke(std::optional<char32_t> character, bool is_backspace, bool is_other_edit,
                              platform::WindowHandle foreground_window) {
  process_tracker().track_keystroke(character, is_backspace, is_other_edit, foreground_window);
}

}  // namespace tavrelo::speech
