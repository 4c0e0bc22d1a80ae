#pragma once

#include <memory>

#include "host/bridge/event_hub.h"
#include "platform/input_hooks.h"
#include "popups/overlay_windows.h"
#include "services/magic_menu/insertion_target.h"
#include "utils/threads/runtime.h"
#include "utils/threads/task_gate.h"
#include "variable/input/input_session.h"
#include "window_model/main_thread.h"
#include "window_model/window_registry.h"

namespace tavrelo::setup {

inline constexpr std::string_view kInputModalLabel = "input-modal";
inline constexpr std::string_view kInputSessionReadyEvent = "input-variable-session-ready";

// Connects an input-form session store to the host for as long as this object lives: the store
// shows "input-modal" over the user's application through the program's show path, sends it the
// session, hides it after the answer and gives the focus back. Keys held for the expansion are let
// through to the form while it shows and held again before the focus goes back, so that the
// application gets no key between the form and the expansion's erase. Destroy before the overlays.
class InputFormWindow {
 public:
  InputFormWindow(host::WindowRegistry& windows, host::EventHub& events, host::MainThread& main_thread,
                  magic_menu::OverlayWindows& overlays, runtime::Runtime& runtime,
                  variable::InputSessionStore& sessions, platform::InputHooks& held_keys,
                  magic_menu::Notify notify = {});
  ~InputFormWindow();
  InputFormWindow(const InputFormWindow&) = delete;
  InputFormWindow& operator=(const InputFormWindow&) = delete;

 private:
  variable::InputFormHost form_host();

  host::WindowRegistry& windows_;
  host::EventHub& events_;
  host::MainThread& main_thread_;
  variable::InputSessionStore& sessions_;
  runtime::Runtime& runtime_;
  magic_menu::OverlayWindows& overlays_;
  platform::InputHooks& held_keys_;
  magic_menu::Notify notify_;
  TaskGate delayed_tasks_;  // closed first when this object goes
};

}  // namespace tavrelo::setup
