#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace tavrelo::platform::tests {

// A thread that opens its message queue, installs the given hooks and runs a message loop until
// it receives the quit message, keeping every other message it gets.
class HookThread {
 public:
  struct Hooks {
    KeyboardHookProc keyboard;
    MouseHookProc mouse;
  };

  HookThread(Platform& platform, Hooks hooks);
  ~HookThread();
  HookThread(const HookThread&) = delete;
  HookThread& operator=(const HookThread&) = delete;

  ThreadId thread_id() const { return thread_id_; }
  std::thread::id std_thread_id() const { return thread_.get_id(); }
  const Result<HookHandle>& keyboard_hook() const { return keyboard_hook_; }
  const Result<HookHandle>& mouse_hook() const { return mouse_hook_; }
  // Waits until `count` messages have arrived and returns them.
  std::vector<Message> wait_for_messages(std::size_t count);

 private:
  void run(Hooks hooks);

  Platform& platform_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool started_ = false;
  ThreadId thread_id_ = 0;
  Result<HookHandle> keyboard_hook_ = Error("not installed");
  Result<HookHandle> mouse_hook_ = Error("not installed");
  std::vector<Message> messages_;
  std::thread thread_;
};

}  // namespace tavrelo::platform::tests
