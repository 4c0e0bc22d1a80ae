#include "platform/x11/injected_key_log.h"

namespace tavrelo::platform::x11 {

InjectedKeyLog::InjectedKeyLog(std::shared_ptr<Clock> clock, Clock::Duration expiry)
    : clock_(std::move(clock)), expiry_(expiry) {}

void InjectedKeyLog::push(std::vector<SentKey> keys) {
  const auto now = clock_->steady_now();
  std::lock_guard guard(mutex_);
  for (auto& key : keys) entries_.push_back(Entry{std::move(key), now});
}

std::optional<std::vector<KeyEvent>> InjectedKeyLog::match(std::uint8_t keycode, bool down) {
  const auto stale_before = clock_->steady_now() - expiry_;
  std::lock_guard guard(mutex_);
  while (!entries_.empty() && entries_.front().sent_at < stale_before) entries_.pop_front();
  if (entries_.empty()) return std::nullopt;
  const SentKey& head = entries_.front().key;
  if (head.keycode != keycode || head.down != down) return std::nullopt;
  auto reports = std::move(entries_.front().key.reports);
  entries_.pop_front();
  return reports;
}

}  // namespace tavrelo::platform::x11
