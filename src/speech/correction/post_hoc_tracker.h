#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "speech/correction/post_hoc_session.h"

// Watches the keys typed right after a dictation: for 12 seconds, in the window the text went to,
// until a Tab or line break. Each watch is finished exactly once, handed to the finisher.
namespace tavrelo::speech {

class PostHocTracker {
 public:
  using Finisher = std::function<void(PostHocSession)>;

  PostHocTracker(std::shared_ptr<Clock> clock, Finisher finish);

  // Starts watching after `injected_text` was typed; a watch still running is finished first.
  // Text without a word starts nothing.
  void start(std::string_view injected_text, std::int64_t history_id, platform::WindowHandle target_window);

  // One key event of the hook: Backspace, another editing key (Delete), or a typed character.
  void track_keystroke(std::optional<char32_t> character, bool is_backspace, bool is_other_edit,
                       platform::WindowHandle foreground_window);

  bool active() const;

 private:
  void finish_locked();

  std::shared_ptr<Clock> clock_;
  Finisher finish_;
  mutable std::mutex mutex_;
  std::optional<PostHocSession> session_;
};

// The process-wide tracker: finished watches write their metrics on the asynchronous runtime, off
// the keyboard hook's thread.
void start_post_hoc_tracking(std::string_view injected_text, std::int64_t history_id,
                             platform::WindowHandle target_window);
void track_post_hoc_keystroke(std::optional<char32_t> character, bool is_backspace, bool is_other_edit,
                              platform::WindowHandle foreground_window);

}  // namespace tavrelo::speech
