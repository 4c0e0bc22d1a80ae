#include "clipboard/history/ocr_queue.h"

namespace tavrelo::clipboard {

bool OcrQueue::offer(OcrItem item) {
  {
    std::lock_guard guard(mutex_);
    if (closed_ || items_.size() >= capacity_) return false;
    items_.push_back(std::move(item));
  }
  arrived_.notify_one();
  return true;
}

std::optional<OcrItem> OcrQueue::receive(const std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  if (!arrived_.wait(lock, stop, [&] { return closed_ || !items_.empty(); })) return std::nullopt;
  if (items_.empty()) return std::nullopt;
  OcrItem item = std::move(items_.front());
  items_.pop_front();
  ++in_hand_;
  return item;
}

void OcrQueue::finished() {
  {
    std::lock_guard guard(mutex_);
    if (in_hand_ > 0) --in_hand_;
  }
  drained_.notify_all();
}

bool OcrQueue::wait_drained(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return drained_.wait_for(lock, limit, [&] { return items_.empty() && in_hand_ == 0; });
}

std::optional<OcrItem> OcrQueue::try_receive() {
  std::lock_guard guard(mutex_);
  if (items_.empty()) return std::nullopt;
  OcrItem item = std::move(items_.front());
  items_.pop_front();
  drained_.notify_all();
  return item;
}

void OcrQueue::close() {
  {
    std::lock_guard guard(mutex_);
    closed_ = true;
  }
  arrived_.notify_all();
}

OcrQueue& ocr_queue() {
  static OcrQueue instance;
  return instance;
}

}  // namespace tavrelo::clipboard
