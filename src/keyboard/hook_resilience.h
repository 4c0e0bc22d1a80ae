#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "keyboard/keyboard_listener.h"
#include "platform/platform.h"
#include "utils/clock.h"

namespace tavrelo::keyboard {

// Keeps text expansion alive: the hook watchdog checks with heartbeats that the hook thread
// answers and its hooks are installed, the listener watchdog restarts a hook thread that ended
// and re-arms a listener left disarmed, and the session listener asks for a reinstall after a
// logon, an unlock or a resume. All waits are on the clock; the threads stop with this object.
class HookResilience {
 public:
  HookResilience(std::shared_ptr<platform::Platform> platform, KeyboardListener& listener,
                 std::shared_ptr<Clock> clock);
  ~HookResilience();
  HookResilience(const HookResilience&) = delete;
  HookResilience& operator=(const HookResilience&) = delete;

  // Asks the clipboard monitor to re-register its listener on recovery; false without a monitor.
  void set_clipboard_reregistration(std::function<bool()> reregister);
  // Told on the listener's thread after each logon, unlock or resume from sleep; set before start.
  void set_resume_observer(std::function<void()> resumed);
  void start();
  void stop();

  // Asks the hook thread to reinstall both hooks; checks pause for the next 3 s.
  void request_hook_recovery();
  bool recovery_in_progress() const { return recovery_in_progress_.load(); }

 private:
  bool hook_installed(platform::HookHandle hook);
  void run_hook_watchdog();
  void run_listener_watchdog();
  void run_power_listener();
  void handle_power_message(const platform::Message& message);
  // Sleeps on the clock; false once stopping.
  bool sleep(Clock::Duration duration);

  std::shared_ptr<platform::Platform> platform_;
  KeyboardListener& listener_;
  std::shared_ptr<Clock> clock_;
  std::function<bool()> reregister_clipboard_;
  std::function<void()> resumed_;
  std::atomic<bool> recovery_in_progress_{false};
  std::atomic<std::uint64_t> recovery_generation_{0};

  std::mutex mutex_;
  std::condition_variable stop_cv_;
  bool stopping_ = false;
  std::atomic<platform::ThreadId> power_thread_{0};
  std::vector<std::thread> threads_;
};

}  // namespace tavrelo::keyboard
