#include "injection/paste_queue/paste_queue.h"

#include <utility>

namespace tavrelo::clipboard {

void PasteQueue::replace(std::vector<std::int64_t> ids) {
  std::lock_guard lock(mutex_);
  ids_.assign(ids.begin(), ids.end());
}

std::vector<std::int64_t> PasteQueue::queued() const {
  std::lock_guard lock(mutex_);
  return {ids_.begin(), ids_.end()};
}

void PasteQueue::clear() {
  std::lock_guard lock(mutex_);
  ids_.clear();
}

std::optional<std::int64_t> PasteQueue::take_first() {
  std::lock_guard lock(mutex_);
  if (ids_.empty()) return std::nullopt;
  const std::int64_t id = ids_.front();
  ids_.pop_front();
  return id;
}

void PasteQueue::put_back_first(std::int64_t id) {
  std::lock_guard lock(mutex_);
  ids_.push_front(id);
}

std::size_t PasteQueue::remaining() const {
  std::lock_guard lock(mutex_);
  return ids_.size();
}

PasteQueue& paste_queue_state() {
  static PasteQueue queue;
  return queue;
}

}  // namespace tavrelo::clipboard
