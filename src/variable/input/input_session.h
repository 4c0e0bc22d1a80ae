#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/clock.h"
#include "utils/result.h"
#include "variable/input/input_form_host.h"

namespace tavrelo::variable {

inline constexpr std::string_view kInputSessionCancelled = "Input variable session was cancelled";
inline constexpr std::string_view kInputTargetLost = "Target injection window was lost or closed";
inline constexpr std::string_view kInputSessionTimedOut =
    "Input variable session timed out after 300 seconds";
inline constexpr std::string_view kAppHandleUnavailable = "App handle not available for showing input modal";
inline constexpr Clock::Duration kInputSessionTimeout = std::chrono::seconds(300);
inline constexpr Clock::Duration kInputSessionPoll = std::chrono::milliseconds(100);
inline constexpr Clock::Duration kDeferredNotifyDelay = std::chrono::milliseconds(200);

// The one pending input-form session and the last answer not yet taken by its waiter. One mutex
// guards both slots, so a waiter sees an answer and the emptied pending slot together and can
// never mistake an answered session for a cancelled one.
class InputSessionStore {
 public:
  explicit InputSessionStore(InputFormHost host = {}, std::shared_ptr<Clock> clock = process_clock_handle());
  // Pending work scheduled through the host's run_later may still refer to the store.
  InputSessionStore(const InputSessionStore&) = delete;
  InputSessionStore& operator=(const InputSessionStore&) = delete;

  void set_host(InputFormHost host);

  // Asks the user for the text's input variables and returns the text with the answers in
  // place. Blocks until an answer, a cancel, a newer session, or the 300 s time-out.
  Result<std::string> resolve_input_variables(std::string_view text);

  std::optional<PendingInputSession> pending_session() const;
  // A session is shown or its answer not yet taken: the form window must not be closed.
  bool has_pending_session() const;
  // Empties the pending slot when `session_id` is empty or names the pending session; always
  // empties the answer slot.
  void clear_pending_session(std::string_view session_id);
  Status answer_session(std::string_view session_id, std::vector<std::string> values);
  // Answers the pending session from label -> value (missing labels answer ""); nothing pending
  // is not an error.
  Status submit_form(const std::map<std::string, std::string>& fields);
  void cancel_session(std::string_view session_id);
  // The program is quitting: the waiting session ends as cancelled at once, and every later one
  // is cancelled before it shows, so that no expansion keeps the quit waiting for the time-out.
  void close();

 private:
  struct Answer {
    std::string session_id;
    std::vector<std::string> values;
    bool target_lost = false;
  };

  InputFormHost host() const;
  void show_input_modal(const PendingInputSession& session);
  void notify_form(const PendingInputSession& session, bool deferred);
  // Until `deadline` on the clock, then the session is cleared and the wait times out.
  Result<std::vector<std::string>> wait_for_answer(const std::string& session_id, Clock::SteadyTime deadline);
  void clear_locked(std::string_view session_id);

  std::shared_ptr<Clock> clock_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  InputFormHost host_;
  std::optional<PendingInputSession> pending_;
  std::optional<Answer> answer_;
  bool closed_ = false;
};

// The process-wide store the commands and expansions share.
InputSessionStore& input_sessions();

}  // namespace tavrelo::variable
