#include "services/downloads/change_channel.h"

namespace tavrelo::downloads {

ChangeChannel::ChangeChannel(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {}

void ChangeChannel::push(platform::FileChange change) {
  {
    std::lock_guard lock(mutex_);
    changes_.push_back(std::move(change));
  }
  arrived_.notify_all();
}

void ChangeChannel::wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  arrived_.notify_all();
}

bool ChangeChannel::woken() const {
  std::lock_guard lock(mutex_);
  return woken_;
}

std::optional<platform::FileChange> ChangeChannel::receive(std::optional<Clock::SteadyTime> deadline) {
  std::unique_lock lock(mutex_);
  const auto ready = [this] { return woken_ || !changes_.empty(); };
  if (deadline)
    clock_->wait_until(lock, arrived_, *deadline, ready);
  else
    arrived_.wait(lock, ready);
  if (woken_ || changes_.empty()) return std::nullopt;
  platform::FileChange change = std::move(changes_.front());
  changes_.pop_front();
  return change;
}

std::vector<platform::FileChange> ChangeChannel::collect_batch(platform::FileChange first) {
  std::vector<platform::FileChange> batch;
  batch.push_back(std::move(first));
  while (batch.size() < kMaxBatch) {
    std::optional<platform::FileChange> next = receive(clock_->steady_now() + kBatchGap);
    if (!next) break;
    batch.push_back(std::move(*next));
  }
  return batch;
}

}  // namespace tavrelo::downloads
