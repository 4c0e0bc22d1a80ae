#include "variable/input/input_session.h"

#include "utils/log.h"
#include "utils/random.h"
#include "utils/threads/runtime.h"

namespace tavrelo::variable {

namespace {

constexpr std::string_view kInputSessionLogTarget = "tavrelo_lib::commands::input_var_cmds";

InputFormHost complete_host(InputFormHost host) {
  if (!host.app_available) host.app_available = [] { return false; };
  if (!host.run_on_main_thread)
    host.run_on_main_thread = [](std::function<void()>) -> Status { return make_error("no main thread"); };
  if (!host.show_form_window)
    host.show_form_window = []() -> Result<bool> { return make_error("no window service"); };
  if (!host.form_window_exists) host.form_window_exists = [] { return false; };
  if (!host.emit_session_ready)
    host.emit_session_ready = [](const PendingInputSession&) -> Status {
      return make_error("no event service");
    };
  if (!host.hide_form_window) host.hide_form_window = [] {};
  if (!host.restore_previous_foreground) host.restore_previous_foreground = [] { return true; };
  if (!host.run_later)
    host.run_later = [](Clock::Duration after, std::function<void()> task) {
      runtime::process_runtime().delay(after,
                                       [task = std::move(task)](const runtime::AbortHandle&) { task(); });
    };
  return host;
}

}  // namespace

InputSessionStore::InputSessionStore(InputFormHost host, std::shared_ptr<Clock> clock)
    : clock_(std::move(clock)), host_(complete_host(std::move(host))) {}

void InputSessionStore::set_host(InputFormHost host) {
  std::lock_guard guard(mutex_);
  host_ = complete_host(std::move(host));
}

InputFormHost InputSessionStore::host() const {
  std::lock_guard guard(mutex_);
  return host_;
}

std::optional<PendingInputSession> InputSessionStore::pending_session() const {
  std::lock_guard guard(mutex_);
  return pending_;
}

bool InputSessionStore::has_pending_session() const {
  std::lock_guard guard(mutex_);
  return pending_.has_value() || answer_.has_value();
}

void InputSessionStore::clear_locked(std::string_view session_id) {
  if (session_id.empty() || (pending_ && pending_->session_id == session_id)) pending_.reset();
  answer_.reset();
  changed_.notify_all();
}

void InputSessionStore::clear_pending_session(std::string_view session_id) {
  std::lock_guard guard(mutex_);
  clear_locked(session_id);
}

Result<std::string> InputSessionStore::resolve_input_variables(std::string_view text) {
  std::vector<InputField> fields = collect_input_fields(text);
  if (fields.empty()) return std::string(text);
  const PendingInputSession session{new_uuid_v4(), fields};
  // Counted from publication: whoever sees the session pending sees its time running.
  const Clock::SteadyTime deadline = clock_->steady_now() + kInputSessionTimeout;
  {
    std::lock_guard guard(mutex_);
    if (closed_) return make_error(std::string(kInputSessionCancelled));
    if (pending_)
      log::warn(kInputSessionLogTarget, "[INPUT MODAL] Overwriting stale pending session with new session");
    pending_ = session;
    answer_.reset();
    changed_.notify_all();
  }
  const InputFormHost form = host();
  if (!form.app_available()) {
    clear_pending_session(session.session_id);
    return make_error(std::string(kAppHandleUnavailable));
  }
  Status dispatched = form.run_on_main_thread([this, session] { show_input_modal(session); });
  if (!dispatched) {
    clear_pending_session(session.session_id);
    return make_error("Failed to dispatch input modal: " + dispatched.error_text());
  }
  TAVRELO_ASSIGN_OR_RETURN(std::vector<std::string> values, wait_for_answer(session.session_id, deadline));
  return substitute_input_values(text, fields, values);
}

Result<std::vector<std::string>> InputSessionStore::wait_for_answer(const std::string& session_id,
                                                                    Clock::SteadyTime deadline) {
  std::unique_lock lock(mutex_);
  auto answered = [&] { return answer_ && answer_->session_id == session_id; };
  auto still_ours = [&] { return pending_ && pending_->session_id == session_id; };
  for (;;) {
    // One poll tick; an answer or a cancel wakes the waiter early.
    clock_->wait_for(lock, changed_, kInputSessionPoll, [&] { return answered() || !still_ours(); });
    if (answered()) {
      Answer answer = std::move(*answer_);
      answer_.reset();
      if (answer.target_lost) return make_error(std::string(kInputTargetLost));
      return std::move(answer.values);
    }
    if (!still_ours()) return make_error(std::string(kInputSessionCancelled));
    if (clock_->steady_now() >= deadline) {
      clear_locked(session_id);
      return make_error(std::string(kInputSessionTimedOut));
    }
  }
}

void InputSessionStore::show_input_modal(const PendingInputSession& session) {
  const InputFormHost form = host();
  Result<bool> shown = form.show_form_window();
  if (!shown) {
    log::error(kInputSessionLogTarget, "[INPUT MODAL] Failed to show overlay: " + shown.error_text());
    clear_pending_session(session.session_id);
    return;
  }
  if (*shown) {
    // A new window needs a moment before its page listens for events.
    form.run_later(kDeferredNotifyDelay, [this, session] { notify_form(session, true); });
  } else {
    notify_form(session, false);
  }
}

void InputSessionStore::notify_form(const PendingInputSession& session, bool deferred) {
  const InputFormHost form = host();
  if (!form.form_window_exists()) return;
  Status sent = form.emit_session_ready(session);
  if (sent) return;
  if (deferred) {
    log::error(kInputSessionLogTarget,
               "[INPUT MODAL] Failed to notify frontend (deferred): " + sent.error_text());
    clear_pending_session(session.session_id);
  } else {
    log::error(kInputSessionLogTarget, "[INPUT MODAL] Failed to notify frontend: " + sent.error_text());
  }
}

Status InputSessionStore::answer_session(std::string_view session_id, std::vector<std::string> values) {
  {
    std::lock_guard guard(mutex_);
    if (!pending_) return make_error("No pending input session");
    if (pending_->session_id != session_id)
      return make_error("Session ID mismatch: expected " + pending_->session_id + ", got " +
                        std::string(session_id));
    if (values.size() != pending_->fields.size())
      return make_error("Value count mismatch: expected " + std::to_string(pending_->fields.size()) +
                        ", got " + std::to_string(values.size()));
  }
  const InputFormHost form = host();
  if (form.app_available()) form.hide_form_window();
  const bool target_kept = form.restore_previous_foreground();
  std::lock_guard guard(mutex_);
  // A session started while the focus was being restored is not ours to clear.
  if (pending_ && pending_->session_id == session_id) pending_.reset();
  answer_ = Answer{std::string(session_id), std::move(values), !target_kept};
  changed_.notify_all();
  return {};
}

Status InputSessionStore::submit_form(const std::map<std::string, std::string>& fields) {
  std::string session_id;
  std::vector<std::string> values;
  {
    std::lock_guard guard(mutex_);
    if (!pending_) return {};
    session_id = pending_->session_id;
    for (const InputField& field : pending_->fields) {
      auto found = fields.find(field.label);
      values.push_back(found == fields.end() ? std::string() : found->second);
    }
  }
  return answer_session(session_id, std::move(values));
}

void InputSessionStore::cancel_session(std::string_view session_id) {
  clear_pending_session(session_id);
  const InputFormHost form = host();
  if (!form.app_available()) return;
  form.hide_form_window();
  form.run_later(Clock::Duration::zero(), [restore = form.restore_previous_foreground] { (void)restore(); });
}

void InputSessionStore::close() {
  std::lock_guard guard(mutex_);
  closed_ = true;
  clear_locked("");
}

InputSessionStore& input_sessions() {
  static InputSessionStore store;
  return store;
}

}  // namespace tavrelo::variable
