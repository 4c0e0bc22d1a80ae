#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "utils/clock.h"
#include "utils/result.h"
#include "variable/input/input_variables.h"

namespace tavrelo::variable {

// The session the form window shows (event "input-variable-session-ready").
struct PendingInputSession {
  std::string session_id;  // version 4 UUID, lower-case hyphenated
  std::vector<InputField> fields;
  bool operator==(const PendingInputSession&) const = default;
};

// What the input-form session needs from the window layer; the host wires these. Empty members
// behave as a program with no application handle: nothing is shown and sessions fail at once.
struct InputFormHost {
  // The process-wide application handle exists, so windows can be shown.
  std::function<bool()> app_available;
  // Hands `task` to the main thread; fails with the hand-over's error text.
  std::function<Status(std::function<void()> task)> run_on_main_thread;
  // Shows the "input-modal" pop-up (remembering the foreground application); true when the
  // window was created by this call.
  std::function<Result<bool>()> show_form_window;
  std::function<bool()> form_window_exists;
  // Sends "input-variable-session-ready" with the session to the "input-modal" window.
  std::function<Status(const PendingInputSession&)> emit_session_ready;
  // Hides "input-modal" when present and schedules its idle eviction.
  std::function<void()> hide_form_window;
  // Gives the focus back to the application that had it; returns when done. False when that
  // application's window was lost on the way: the answer must then reach no window.
  std::function<bool()> restore_previous_foreground;
  // Runs `task` once the clock has moved on by `after` (zero: in the background now). Default:
  // the process runtime.
  std::function<void(Clock::Duration after, std::function<void()> task)> run_later;
};

}  // namespace tavrelo::variable
