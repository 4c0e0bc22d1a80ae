#pragma once

// Room src/keyboard: hook thread, typed buffer, key state. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "keyboard/key_processor.h"
#include "keyboard/keyboard_state.h"
#include "platform/platform.h"

namespace tavrelo::keyboard {

// Tells whoever started a hook thread that it has ended (the thread itself is never joined).
class HookThreadEnd {
 public:
  void mark_ended();
  // True once the thread has ended; waits at most `timeout` of real time.
  bool wait(std::chrono::milliseconds timeout);

 private:
  std::mutex mutex_;
  std::condition_variable ended_cv_;
  bool ended_ = false;
};

// Starts "tavrelo-hook-thread": it installs both hooks on its own message queue and runs the
// loop in which the procedures are called. The caller has set `listener_running` first. When
// the thread cannot be created, `listener_running` is cleared so the listener watchdog retries.
// The thread keeps the processor and the platform alive until it ends.
std::shared_ptr<HookThreadEnd> start_hook_thread(const std::shared_ptr<KeyboardState>& state,
                                                 std::shared_ptr<KeyProcessor> processor,
                                                 std::shared_ptr<platform::Platform> platform);

}  // namespace tavrelo::keyboard
