#pragma once

#include <memory>

#include "host/event_hub.h"
#include "host/listeners.h"
#include "host/main_thread.h"
#include "host/window_registry.h"
#include "services/magic_menu/idle_eviction.h"
#include "services/magic_menu/overlay_windows.h"
#include "utils/clock.h"
#include "utils/runtime.h"
#include "utils/task_gate.h"
#include "variable/input/input_session.h"

namespace tavrelo::platform {
class Platform;
}

namespace tavrelo::setup {

inline constexpr std::string_view kInputModalLabel = "input-modal";
inline constexpr std::string_view kInputSessionReadyEvent = "input-variable-session-ready";

// Connects an input-form session store to the host for as long as this object lives: the store
// shows "input-modal" over the user's application, sends it the session, hides it after the
// answer and gives the focus back; the hidden window is closed after 300 s unless a session is
// pending. A close request of the window hides it instead. Destroy before the host.
class InputFormWindow {
 public:
  InputFormWindow(host::WindowRegistry& windows, host::EventHub& events, host::MainThread& main_thread,
                  platform::Platform& desktop, runtime::Runtime& runtime, std::shared_ptr<Clock> clock,
                  variable::InputSessionStore& sessions);
  ~InputFormWindow();
  InputFormWindow(const InputFormWindow&) = delete;
  InputFormWindow& operator=(const InputFormWindow&) = delete;

  magic_menu::OverlayWindows& overlays() { return overlays_; }
  magic_menu::IdleEviction& eviction() { return eviction_; }

 private:
  variable::InputFormHost form_host();

  host::WindowRegistry& windows_;
  host::EventHub& events_;
  host::MainThread& main_thread_;
  variable::InputSessionStore& sessions_;
  runtime::Runtime& runtime_;
  magic_menu::EvictionSafety safety_;
  magic_menu::IdleEviction eviction_;
  magic_menu::OverlayWindows overlays_;
  host::ListenerId close_handler_ = 0;
  TaskGate delayed_tasks_;  // closed first when this object goes
};

}  // namespace tavrelo::setup
