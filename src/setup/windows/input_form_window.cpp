#include "setup/windows/input_form_window.h"

#include "variable/input/session_json.h"

namespace tavrelo::setup {

InputFormWindow::InputFormWindow(host::WindowRegistry& windows, host::EventHub& events,
                                 host::MainThread& main_thread, magic_menu::OverlayWindows& overlays,
                                 runtime::Runtime& runtime, variable::InputSessionStore& sessions,
                                 platform::InputHooks& held_keys, magic_menu::Notify notify)
    : windows_(windows),
      events_(events),
      main_thread_(main_thread),
      sessions_(sessions),
      runtime_(runtime),
      overlays_(overlays),
      held_keys_(held_keys),
      notify_(std::move(notify)) {
  sessions_.set_host(form_host());
}

InputFormWindow::~InputFormWindow() {
  delayed_tasks_.close();
  sessions_.set_host({});
}

variable::InputFormHost InputFormWindow::form_host() {
  variable::InputFormHost form;
  form.app_available = [] { return true; };
  form.run_on_main_thread = [this](std::function<void()> task) {
    return main_thread_.run_on_main(std::move(task));
  };
  form.show_form_window = [this]() -> Result<bool> {
    held_keys_.let_held_keys_through();
    TAVRELO_ASSIGN_OR_RETURN(magic_menu::ShownOverlay shown,
                             overlays_.show_overlay_window(magic_menu::PopupWindowKind::input_modal));
    return shown.created;
  };
  form.form_window_exists = [this] { return windows_.exists(kInputModalLabel); };
  form.emit_session_ready = [this](const variable::PendingInputSession& session) -> Status {
    events_.emit_to(kInputModalLabel, kInputSessionReadyEvent, variable::pending_session_json(session));
    return {};
  };
  // Answering and cancelling hide the form as they end its session, which still counts as pending
  // while they do.
  form.hide_form_window = [this] {
    (void)overlays_.hide_overlay_window(kInputModalLabel,
                                        magic_menu::IdleEviction::GateCheck::on_expiry_only);
    held_keys_.hold_keys_again();
  };
  form.restore_previous_foreground = [this] {
    return magic_menu::target_accepts_insertion(overlays_.restore_previous_foreground(), notify_);
  };
  // A delayed task may come due as this object goes: the gate keeps it from reaching a dead one.
  form.run_later = [this](Clock::Duration after, std::function<void()> task) {
    runtime_.delay(after,
                   [task = delayed_tasks_.guard(std::move(task))](const runtime::AbortHandle&) { task(); });
  };
  return form;
}

}  // namespace tavrelo::setup
