#pragma once

#include <mutex>
#include <set>

#include "platform/audio_out.h"
#include "platform/session_events.h"
#include "platform/text_automation.h"

// The facilities an X11 desktop offers nothing for: no accessibility bus, no audio library and
// no session or power notices. Each answers the way its interface allows for "not available".
namespace tavrelo::platform::x11 {

// Lock, unlock and suspend are not announced on X; registered queues simply hear nothing.
class QuietSessionEvents final : public SessionEvents {
 public:
  Status register_queue(MessageQueue& queue) override {
    std::lock_guard guard(mutex_);
    queues_.insert(queue.thread_id());
    return {};
  }
  bool unregister_queue(MessageQueue& queue) override {
    std::lock_guard guard(mutex_);
    return queues_.erase(queue.thread_id()) > 0;
  }

 private:
  std::mutex mutex_;
  std::set<ThreadId> queues_;
};

class NoTextAutomation final : public TextAutomation {
 public:
  PasswordVerdict focused_password_verdict() override { return PasswordVerdict::undetermined; }
  std::optional<std::string> selected_text() override { return std::nullopt; }
  std::optional<std::string> text_before_caret(std::size_t) override { return std::nullopt; }
  bool move_caret(std::int32_t) override { return false; }
  // No accessibility bridge on this desktop: no window shows an address.
  BrowserAddress browser_address(WindowHandle) override { return {}; }
};

}  // namespace tavrelo::platform::x11
