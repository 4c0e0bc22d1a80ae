#include "platform/x11/injected_key_log.h"

#include <algorithm>
#include <iterator>

namespace tavrelo::platform::x11 {

InjectedKeyLog::InjectedKeyLog(std::shared_ptr<Clock> clock, Clock::Duration expiry)
    : clock_(std::move(clock)), expiry_(expiry) {}

void InjectedKeyLog::push(std::vector<SentKey> keys) {
  const auto now = clock_->steady_now();
  std::lock_guard guard(mutex_);
  ++batches_;
  for (auto& key : keys) entries_.push_back(Entry{std::move(key), now, ++pushed_, batches_});
}

std::deque<InjectedKeyLog::Entry>::iterator InjectedKeyLog::find_locked(std::uint8_t keycode, bool down) {
  // The server drops the release of a key that is not down (the injection lets go of every
  // modifier, held or not), so releases the recording never reports may precede the match.
  // A key given back to the application is the user's either way: one the server dropped (or
  // that came out of turn) holds nothing up.
  auto entry = entries_.begin();
  while (entry != entries_.end() && (entry->key.keycode != keycode || entry->key.down != down)) {
    if (entry->key.down && !entry->key.users) return entries_.end();
    ++entry;
  }
  return entry;
}

std::optional<SentReport> InjectedKeyLog::match(std::uint8_t keycode, bool down) {
  const auto stale_before = clock_->steady_now() - expiry_;
  std::lock_guard guard(mutex_);
  while (!entries_.empty() && entries_.front().sent_at < stale_before) entries_.pop_front();
  const auto entry = find_locked(keycode, down);
  if (entry == entries_.end()) return std::nullopt;
  SentReport report{std::move(entry->key.reports), entry->key.users, entry->key.as_keycode};
  last_matched_batch_ = entry->batch;
  entries_.erase(entries_.begin(), std::next(entry));
  matched_.notify_all();
  return report;
}

bool InjectedKeyLog::continues_batch(std::uint8_t keycode, bool down) {
  std::lock_guard guard(mutex_);
  const auto entry = find_locked(keycode, down);
  return entry != entries_.end() && entry->batch == last_matched_batch_;
}

bool InjectedKeyLog::await_presses_matched(Clock::Duration bound) {
  std::unique_lock lock(mutex_);
  const std::uint64_t target = pushed_;
  const auto matched = [&] {
    // An entry past the expiry is dropped at the next match: the recording will not report it.
    const auto stale_before = clock_->steady_now() - expiry_;
    return std::none_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
      return entry.sequence <= target && entry.key.down && !entry.key.users && entry.sent_at >= stale_before;
    });
  };
  return clock_->wait_for(lock, matched_, bound, matched);
}

}  // namespace tavrelo::platform::x11
