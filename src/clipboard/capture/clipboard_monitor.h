#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "clipboard/capture/change_capture.h"
#include "platform/platform.h"
#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo::clipboard {

inline constexpr std::chrono::milliseconds kDebounce{150};
inline constexpr std::chrono::milliseconds kPollInterval{500};
inline constexpr std::chrono::milliseconds kReregisterPause{50};
inline constexpr std::uint64_t kDebounceTimerId = 1;
// Posted to the monitor thread to remove and re-add the clipboard listener (hook recovery).
inline constexpr std::uint32_t kReregisterClipboardMessage = platform::msg::kApp + 2;

// The thread "tavrelo-clipboard-monitor": listens for clipboard changes (polling every 500 ms
// when no listener can be set up) and records each change 150 ms after the last update of a
// burst, on a short-lived thread of its own. Copies of other programs that our own writes
// replaced before then are recorded as soon as the replacing write is heard of.
class ClipboardMonitor {
 public:
  // Debounce, polling and the re-registration pause are timed on `clock`.
  explicit ClipboardMonitor(platform::Platform& platform, Clock& clock = process_clock());
  // Stops the thread and waits for changes still being handled.
  ~ClipboardMonitor();
  ClipboardMonitor(const ClipboardMonitor&) = delete;
  ClipboardMonitor& operator=(const ClipboardMonitor&) = delete;

  // Starts the thread and returns once it listens (or polls); fails with
  // "[CLIPBOARD] Failed to spawn clipboard monitor thread".
  Status start();
  void stop();

  // True once the listener is set up; false while polling or not started.
  bool event_driven() const { return listener_active_.load(); }
  // Clipboard updates the listener has taken in, and changes whose handling has finished.
  std::uint64_t updates_seen() const { return updates_seen_.load(); }
  std::uint64_t changes_handled() const { return changes_handled_.load(); }
  // No clipboard update is unseen, waiting for its debounce or being handled.
  bool idle();
  // Successful listener registrations: the first, and one per re-registration.
  std::uint64_t listener_registrations() const { return registrations_.load(); }

 private:
  void run();
  void run_message_loop(platform::MessageQueue& queue);
  void poll();
  void on_clipboard_update(platform::MessageQueue& queue);
  void on_debounce_elapsed(platform::MessageQueue& queue);
  void reregister_listener(platform::MessageQueue& queue);
  // Runs `work` on a short-lived thread of its own.
  void handle_async(const std::function<void()>& work);
  // The debounced handling: tries again while the clipboard is held open.
  void capture_change();
  void wait_for_handlers();
  void mark_ready();

  platform::Platform& platform_;
  Clock& clock_;
  ChangeCapture capture_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> listener_active_{false};
  std::atomic<std::uint64_t> updates_seen_{0};
  std::atomic<std::uint64_t> changes_handled_{0};
  std::atomic<std::uint64_t> registrations_{0};
  std::atomic<bool> debounce_pending_{false};
  std::atomic<std::uint32_t> seen_sequence_{0};

  std::mutex handlers_mutex_;
  std::condition_variable handlers_done_;
  int handlers_running_ = 0;
  std::mutex ready_mutex_;
  std::condition_variable ready_signal_;
  bool ready_ = false;
  std::mutex stop_mutex_;
  std::condition_variable stop_signal_;
};

// The monitor thread's id while its listener runs, 0 otherwise; hook recovery posts
// `kReregisterClipboardMessage` to it.
platform::ThreadId monitor_thread_id();
// Asks the running monitor to re-register its listener; false when there is none.
bool request_clipboard_reregister(platform::Messaging& messaging);

}  // namespace tavrelo::clipboard
