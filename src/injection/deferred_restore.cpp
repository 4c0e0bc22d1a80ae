#include "injection/deferred_restore.h"

#include <utility>

#include "utils/threads/thread_name.h"

namespace tavrelo::clipboard {

DeferredRestore::DeferredRestore(platform::Clipboard& clipboard, KeySender& keys,
                                 std::shared_ptr<Clock> clock)
    : clipboard_(clipboard), keys_(keys), clock_(std::move(clock)), thread_([this] { run(); }) {}

DeferredRestore::~DeferredRestore() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    if (pending_) restore_locked(*std::exchange(pending_, std::nullopt));
  }
  changed_.notify_all();
  thread_.join();
}

DeferredRestore::Hold::Hold(DeferredRestore& restore) : restore_(restore) {
  std::lock_guard lock(restore_.mutex_);
  ++restore_.holds_;
}

DeferredRestore::Hold::~Hold() {
  {
    std::lock_guard lock(restore_.mutex_);
    --restore_.holds_;
  }
  restore_.changed_.notify_all();
}

SavedClipboard DeferredRestore::content_to_keep(const std::function<SavedClipboard()>& save) {
  {
    std::lock_guard lock(mutex_);
    if (pending_ && clipboard_.sequence_number() == pending_->pasted) return pending_->saved;
  }
  return save();
}

void DeferredRestore::schedule(SavedClipboard saved, std::uint32_t pasted, Clock::Duration delay) {
  {
    std::lock_guard lock(mutex_);
    pending_ = Pending{std::move(saved), pasted, clock_->steady_now() + delay};
    ++generation_;
  }
  changed_.notify_all();
}

void DeferredRestore::flush() {
  std::lock_guard lock(mutex_);
  if (!pending_) return;
  restore_locked(*std::exchange(pending_, std::nullopt));
  ++generation_;
}

bool DeferredRestore::pending() const {
  std::lock_guard lock(mutex_);
  return pending_.has_value();
}

void DeferredRestore::run() {
  name_current_thread("clip-restore");
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!pending_) {
      changed_.wait(lock, [this] { return stopping_ || pending_.has_value(); });
      continue;
    }
    const std::uint64_t generation = generation_;
    const Clock::SteadyTime due = pending_->due;
    const bool replaced =
        clock_->wait_until(lock, changed_, due, [&] { return stopping_ || generation_ != generation; });
    if (replaced || clock_->steady_now() < due) continue;
    if (holds_ > 0) {
      changed_.wait(lock, [&] { return stopping_ || holds_ == 0 || generation_ != generation; });
      continue;
    }
    restore_locked(*std::exchange(pending_, std::nullopt));
  }
}

// Under the lock, so that a paste starting meanwhile sees either the pending content or the
// restored clipboard, never our pasted content without a pending restore.
void DeferredRestore::restore_locked(Pending pending) {
  // Checked while the write holds the clipboard: a copy made since the paste, up to that moment,
  // is never overwritten.
  restore_image_or_text(clipboard_, keys_, pending.saved, pending.pasted);
}

}  // namespace tavrelo::clipboard
