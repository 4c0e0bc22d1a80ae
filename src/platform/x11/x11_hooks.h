#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/input_hooks.h"
#include "platform/x11/injected_key_log.h"
#include "platform/x11/input_core.h"
#include "platform/x11/key_recorder.h"
#include "platform/x11/x11_keyboard.h"

namespace tavrelo::platform::x11 {

// Global hooks fed by the server's recorded input. Each event passes the installed procedures on
// their queues' threads, newest first; the verdict cannot hold back an X event.
class X11Hooks final : public InputHooks {
 public:
  X11Hooks(std::string display_name, InputCore& core, X11Keyboard& keyboard, InjectedKeyLog& injected);
  ~X11Hooks() override;

  // Starts the recording; fails when the server lacks RECORD.
  Result<void> start();

  Result<HookHandle> install_keyboard_hook(MessageQueue& queue, KeyboardHookProc proc) override;
  Result<HookHandle> install_mouse_hook(MessageQueue& queue, MouseHookProc proc) override;
  bool uninstall(HookHandle hook) override;
  bool is_installed(HookHandle hook) override;

  // Told how long each recorded event took from its arrival to the last procedure's verdict,
  // on the recording thread; for latency measurements.
  void on_dispatched(std::function<void(std::chrono::nanoseconds)> observer);

 private:
  Result<HookHandle> install(MessageQueue& queue, HookEntry entry);
  bool recording();
  void receive(const RecordedInput& input);
  void receive_key(const RecordedInput& input);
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
};

}  // namespace tavrelo::platform::x11
