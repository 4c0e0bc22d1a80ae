#include "clipboard/capture/clipboard_monitor.h"

#include <system_error>

#include "clipboard/capture/capture_flags.h"
#include "clipboard/capture/taken_changes.h"
#include "utils/log.h"

namespace tavrelo::clipboard {

namespace {

constexpr std::string_view kMonitorTarget = "tavrelo_lib::clipboard::monitor";
constexpr std::string_view kSpawnFailed = "[CLIPBOARD] Failed to spawn clipboard monitor thread";
// A handling that finds the clipboard held open (a write of ours, another program) tries again.
constexpr int kBusyAttempts = 10;
constexpr std::chrono::milliseconds kBusyRetryPause{15};

std::atomic<platform::ThreadId>& listening_thread() {
  static std::atomic<platform::ThreadId> id{0};
  return id;
}

}  // namespace

platform::ThreadId monitor_thread_id() {
  return listening_thread().load();
}

bool request_clipboard_reregister(platform::Messaging& messaging) {
  const platform::ThreadId thread = monitor_thread_id();
  return thread != 0 && messaging.post_thread_message(thread, {kReregisterClipboardMessage, 0, 0});
}

ClipboardMonitor::ClipboardMonitor(platform::Platform& platform, Clock& clock)
    : platform_(platform), clock_(clock), capture_(platform.clipboard(), platform.windows()) {}

ClipboardMonitor::~ClipboardMonitor() {
  stop();
}

Status ClipboardMonitor::start() {
  try {
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    log::error(kMonitorTarget, kSpawnFailed);
    return Error(std::string(kSpawnFailed));
  }
  std::unique_lock lock(ready_mutex_);
  ready_signal_.wait(lock, [this] { return ready_; });
  return {};
}

void ClipboardMonitor::mark_ready() {
  {
    std::lock_guard guard(ready_mutex_);
    ready_ = true;
  }
  ready_signal_.notify_all();
}

void ClipboardMonitor::stop() {
  {
    std::lock_guard guard(stop_mutex_);
    stopping_.store(true);
  }
  stop_signal_.notify_all();
  if (thread_.joinable()) {
    const platform::ThreadId listening = listening_thread().load();
    if (listening != 0)
      (void)platform_.messaging().post_thread_message(listening, {platform::msg::kQuit, 0, 0});
    thread_.join();
  }
  wait_for_handlers();
}

void ClipboardMonitor::run() {
  auto queue = platform_.messaging().open_queue();
  if (!queue) {
    log::error(kMonitorTarget,
               "[CLIPBOARD] Failed to create message window; falling back to polling: " + queue.error_text());
    poll();
    return;
  }
  if (!platform_.clipboard().add_format_listener(**queue)) {
    log::warn(kMonitorTarget, "[CLIPBOARD] AddClipboardFormatListener failed; falling back to polling");
    queue->reset();
    poll();
    return;
  }
  registrations_.fetch_add(1);
  // What the clipboard held before the listener was set up is not a change to record.
  const std::uint32_t sequence = platform_.clipboard().sequence_number();
  seen_sequence_.store(sequence);
  pass_over_clipboard_change(sequence);
  accept_replaced_copies(true);
  listening_thread().store((*queue)->thread_id());
  listener_active_.store(true);
  log::info(kMonitorTarget, "[CLIPBOARD] Event-driven monitor active (clipboard change notifications).");
  mark_ready();
  // A stop requested before the thread id was published would have posted nowhere.
  if (!stopping_.load()) run_message_loop(**queue);
  accept_replaced_copies(false);
  listening_thread().store(0);
  listener_active_.store(false);
  (void)platform_.clipboard().remove_format_listener(**queue);
}

void ClipboardMonitor::run_message_loop(platform::MessageQueue& queue) {
  for (;;) {
    const platform::Message message = queue.get();
    switch (message.id) {
      case platform::msg::kQuit:
        return;
      case platform::msg::kClipboardUpdate:
        on_clipboard_update(queue);
        break;
      case platform::msg::kTimer:
        if (message.wparam == kDebounceTimerId) on_debounce_elapsed(queue);
        break;
      case kReregisterClipboardMessage:
        reregister_listener(queue);
        break;
      default:
        break;
    }
  }
}

void ClipboardMonitor::on_clipboard_update(platform::MessageQueue& queue) {
  // Whose change it is is told by its sequence number when it is handled (taken_changes.h).
  const std::uint32_t sequence = platform_.clipboard().sequence_number();
  // The copies our write replaced were read before it: nothing about them is left to settle, and
  // a run of expansions could otherwise keep putting their handling off.
  if (is_own_clipboard_write(sequence) && replaced_copies_waiting())
    handle_async([this] { capture_.record_replaced_copies(); });
  (void)queue.kill_timer(kDebounceTimerId);
  queue.set_timer(kDebounceTimerId, kDebounce);
  debounce_pending_.store(true);
  // After the pending handling is known: idle() reads these the other way round.
  seen_sequence_.store(sequence);
  updates_seen_.fetch_add(1);
}

void ClipboardMonitor::on_debounce_elapsed(platform::MessageQueue& queue) {
  (void)queue.kill_timer(kDebounceTimerId);
  handle_async([this] { capture_change(); });
  debounce_pending_.store(false);
}

bool ClipboardMonitor::idle() {
  // In the reverse order of their updates (an update: pending, then seen; a debounce's end: a
  // handler running, then no longer pending), so that no state in between reads as idle.
  if (listener_active_.load() && seen_sequence_.load() != platform_.clipboard().sequence_number())
    return false;
  if (debounce_pending_.load()) return false;
  std::lock_guard guard(handlers_mutex_);
  return handlers_running_ == 0;
}

void ClipboardMonitor::reregister_listener(platform::MessageQueue& queue) {
  log::info(kMonitorTarget, "[CLIPBOARD] Received WM_REREGISTER_CLIPBOARD — re-registering listener");
  (void)platform_.clipboard().remove_format_listener(queue);
  clock_.sleep_for(kReregisterPause);
  if (platform_.clipboard().add_format_listener(queue)) {
    // Changes while the listener was away are not delivered; nothing is waiting for them.
    seen_sequence_.store(platform_.clipboard().sequence_number());
    registrations_.fetch_add(1);
    log::info(kMonitorTarget, "[CLIPBOARD] Clipboard format listener re-registered successfully");
  } else {
    log::error(kMonitorTarget, "[CLIPBOARD] Failed to re-register clipboard format listener after recovery");
  }
}

void ClipboardMonitor::handle_async(const std::function<void()>& work) {
  {
    std::lock_guard guard(handlers_mutex_);
    ++handlers_running_;
  }
  const auto finish = [this] {
    changes_handled_.fetch_add(1);
    std::lock_guard guard(handlers_mutex_);
    if (--handlers_running_ == 0) handlers_done_.notify_all();
  };
  try {
    std::thread([work, finish] {
      work();
      finish();
    }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: handle the change here rather than lose it.
    work();
    finish();
  }
}

void ClipboardMonitor::capture_change() {
  for (int attempt = 1; capture_.process_change() == ChangeCapture::Outcome::busy && attempt < kBusyAttempts;
       ++attempt) {
    std::unique_lock lock(stop_mutex_);
    if (clock_.wait_for(lock, stop_signal_, kBusyRetryPause, [this] { return stopping_.load(); })) return;
  }
}

void ClipboardMonitor::wait_for_handlers() {
  std::unique_lock lock(handlers_mutex_);
  handlers_done_.wait(lock, [this] { return handlers_running_ == 0; });
}

void ClipboardMonitor::poll() {
  accept_replaced_copies(true);
  mark_ready();
  for (;;) {
    {
      std::unique_lock lock(stop_mutex_);
      if (clock_.wait_for(lock, stop_signal_, kPollInterval, [this] { return stopping_.load(); })) {
        accept_replaced_copies(false);
        return;
      }
    }
    capture_.poll_once();
    changes_handled_.fetch_add(1);
  }
}

}  // namespace tavrelo::clipboard
