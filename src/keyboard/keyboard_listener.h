#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>

#include "keyboard/hook_thread.h"
#include "keyboard/key_processor.h"
#include "keyboard/keyboard_state.h"
#include "platform/platform.h"

namespace tavrelo::keyboard {

// The hook thread's life: started at start-up, restarted when it ended, re-armed after every
// expansion, stopped at exit. Also sends the keys held during an expansion once it is over.
class KeyboardListener {
 public:
  // `await_trigger` blocks until the snapshots handed off have been matched.
  KeyboardListener(std::shared_ptr<platform::Platform> platform, std::shared_ptr<KeyboardState> state,
                   TriggerHandOff hand_off, std::function<void()> await_trigger, KeyObservers observers,
                   const std::atomic<bool>& allow_secure_input);
  ~KeyboardListener();
  KeyboardListener(const KeyboardListener&) = delete;
  KeyboardListener& operator=(const KeyboardListener&) = delete;

  // Keeps the system awake and starts the hook thread unless one runs.
  void start();
  // Ends the current hook thread, if one is marked running, and starts a new one.
  void restart_hooks();
  // At the end of every started expansion: re-arms the listener (restarting the hook thread when
  // it ended), replays `retype` and the held keys, and gives the expansion slot back.
  void ensure_keyboard_listener(std::string_view retype);
  // Ends the hold of a match that started no expansion.
  void release_hold();
  // Sends the held keys one by one, each matched before the next, until none is left or a new
  // expansion holds them.
  void replay_held();
  // Ends the hook thread and waits for it (at most 2 s).
  void stop();

  const std::shared_ptr<KeyboardState>& state() const { return state_; }
  KeyProcessor& processor() { return *processor_; }

 private:
  void start_hook_thread_locked();

  std::shared_ptr<platform::Platform> platform_;
  std::shared_ptr<KeyboardState> state_;
  TriggerHandOff hand_off_;
  std::function<void()> await_trigger_;
  std::shared_ptr<KeyProcessor> processor_;
  KeyObservers observers_;
  std::mutex thread_mutex_;
  std::shared_ptr<HookThreadEnd> thread_end_;
};

}  // namespace tavrelo::keyboard
