#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

// The queue of clipboard images waiting for text recognition: the history store offers every new
// image entry, the recognition worker takes them off one at a time.
namespace tavrelo::clipboard {

struct OcrItem {
  std::string image_data;  // standard base64, maybe behind a "data:image/...;base64," prefix
  std::int64_t entry_id = 0;
};

class OcrQueue {
 public:
  // A copy burst while the worker is busy keeps only the first few images; the clipboard path
  // never waits for the worker.
  static constexpr std::size_t kCapacity = 3;

  explicit OcrQueue(std::size_t capacity = kCapacity) : capacity_(capacity) {}
  OcrQueue(const OcrQueue&) = delete;
  OcrQueue& operator=(const OcrQueue&) = delete;

  // Never waits: false, with the item dropped, when the queue is full or closed.
  bool offer(OcrItem item);
  // Waits for the oldest item; none once the queue is closed and drained, or a stop is requested.
  // The consumer calls `finished` once it is done with a received item.
  std::optional<OcrItem> receive(const std::stop_token& stop = {});
  void finished();
  // Waits (real time, at most `limit`) until no item waits and none is being handled; false
  // when the limit came first. For a run that ends and must not cut recognition short.
  bool wait_drained(std::chrono::milliseconds limit);
  // The oldest waiting item, if any, without waiting.
  std::optional<OcrItem> try_receive();
  void close();

 private:
  const std::size_t capacity_;
  std::mutex mutex_;
  std::condition_variable_any arrived_;
  std::condition_variable drained_;
  std::deque<OcrItem> items_;
  std::size_t in_hand_ = 0;
  bool closed_ = false;
};

// The process-wide queue.
OcrQueue& ocr_queue();

}  // namespace tavrelo::clipboard
