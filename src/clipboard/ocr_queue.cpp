#include "clipboard/ocr_queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace tavrelo::clipboard {

namespace {

struct Queue {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<OcrItem> items;
  bool closed = false;
};

Queue& queue() {
  static Queue instance;
  return instance;
}

}  // namespace

bool send_to_ocr_queue(OcrItem item) {
  auto& q = queue();
  {
    std::lock_guard guard(q.mutex);
    if (q.closed) return false;
    q.items.push_back(std::move(item));
  }
  q.arrived.notify_one();
  return true;
}

std::optional<OcrItem> receive_from_ocr_queue() {
  auto& q = queue();
  std::unique_lock lock(q.mutex);
  q.arrived.wait(lock, [&] { return q.closed || !q.items.empty(); });
  if (q.items.empty()) return std::nullopt;
  OcrItem item = std::move(q.items.front());
  q.items.pop_front();
  return item;
}

std::optional<OcrItem> try_receive_from_ocr_queue() {
  auto& q = queue();
  std::lock_guard guard(q.mutex);
  if (q.items.empty()) return std::nullopt;
  OcrItem item = std::move(q.items.front());
  q.items.pop_front();
  return item;
}

void close_ocr_queue() {
  auto& q = queue();
  {
    std::lock_guard guard(q.mutex);
    q.closed = true;
  }
  q.arrived.notify_all();
}

}  // namespace tavrelo::clipboard
