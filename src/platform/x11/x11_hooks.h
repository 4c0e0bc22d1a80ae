#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/input_hooks.h"
#include "platform/x11/injected_key_log.h"
#include "platform/x11/input_core.h"
#include "platform/x11/key_recorder.h"
#include "platform/x11/x11_injection.h"
#include "platform/x11/x11_keyboard.h"

namespace tavrelo::platform::x11 {

// Global hooks fed by the server's recorded input. Each event passes the installed procedures on
// their queues' threads, newest first; the verdict cannot hold back an X event, so holding the
// user's keys takes the keyboard grab of the injection (see hold_keys).
class X11Hooks final : public InputHooks {
 public:
  X11Hooks(std::string display_name, InputCore& core, X11Keyboard& keyboard, InjectedKeyLog& injected,
           X11Injection& injection);
  ~X11Hooks() override;

  // Starts the recording; fails when the server lacks RECORD.
  Result<void> start();

  Result<HookHandle> install_keyboard_hook(MessageQueue& queue, KeyboardHookProc proc) override;
  Result<HookHandle> install_mouse_hook(MessageQueue& queue, MouseHookProc proc) override;
  bool uninstall(HookHandle hook) override;
  bool is_installed(HookHandle hook) override;
  // The recording stops handing events on; the keyboard is grabbed with a mark behind it; the
  // events recorded up to the mark that reached the application pass the procedures; `claim`
  // runs; from then on the user's keys are left to the grab until the end mark of the release,
  // and come back as given back.
  bool hold_keys(const std::function<bool()>& claim) override;
  void release_keys_if(const std::function<bool()>& may_release) override;
  // The keyboard grab is let go, and taken again.
  void let_held_keys_through() override;
  void hold_keys_again() override;
  void await_injected_keys() override;

  // Told how long each recorded event took from its arrival to the last procedure's verdict,
  // on the recording thread; for latency measurements.
  void on_dispatched(std::function<void(std::chrono::nanoseconds)> observer);

 private:
  // Live: every event passes the procedures. Paused: events wait in `paused_` while a hold
  // begins. Holding: the user's keys are the grab's and pass no procedure.
  enum class Mode { live, paused, holding };
  Result<HookHandle> install(MessageQueue& queue, HookEntry entry);
  bool recording();
  void receive(const RecordedInput& input);
  // Under `dispatch_mutex_`.
  void handle_locked(const RecordedInput& input);
  void deliver_key(const RecordedInput& input, const std::optional<SentReport>& sent);
  // Passes the paused events as in a hold: the keys the grab took pass no procedure.
  void resume_into_hold_locked();
  void resume_live_locked();
  bool is_mark(const RecordedInput& input) const;
  void receive_button(const RecordedInput& input);
  // Fills the message and flags of `event` from the modifiers held before it.
  void complete(KeyEvent& event, bool down, std::uint32_t time_ms);
  template <typename Event, typename Proc>
  void dispatch(const Event& event, HookKind kind);

  const std::string display_name_;
  InputCore& core_;
  X11Keyboard& keyboard_;
  InjectedKeyLog& injected_;
  std::mutex recorder_mutex_;
  std::unique_ptr<KeyRecorder> recorder_;
  // Virtual keys held as the recording saw them (recording thread only).
  std::array<bool, 256> held_{};
  std::mutex observer_mutex_;
  std::function<void(std::chrono::nanoseconds)> observer_;

  X11Injection& injection_;
  // One hold begins or ends at a time; taken before `dispatch_mutex_`.
  std::mutex hold_mutex_;
  // Held while an event is handled: the mode changes between events only.
  std::mutex dispatch_mutex_;
  std::condition_variable mode_changed_;
  Mode mode_ = Mode::live;
  std::vector<RecordedInput> paused_;
  bool mark_seen_ = false;
};

}  // namespace tavrelo::platform::x11
