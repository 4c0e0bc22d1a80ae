#include "database/history/usage_writers.h"

#include <mutex>

#include "database/history/last_used_writer.h"

namespace tavrelo::database {

namespace {

// The sending end of one queue: replacing or clearing it closes the queue it held.
template <typename T>
class SenderSlot {
 public:
  bool offer(T message) {
    std::lock_guard guard(mutex_);
    return queue_ && queue_->try_push(std::move(message));
  }

  void replace(std::shared_ptr<BoundedQueue<T>> queue) {
    std::lock_guard guard(mutex_);
    if (queue_) queue_->close();
    queue_ = std::move(queue);
  }

  // Empties the slot when it still holds `queue`; closes `queue` either way.
  void release(const std::shared_ptr<BoundedQueue<T>>& queue) {
    std::lock_guard guard(mutex_);
    if (queue_ == queue) queue_.reset();
    queue->close();
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<BoundedQueue<T>> queue_;
};

SenderSlot<LastUsedUpdate>& last_used_slot() {
  static SenderSlot<LastUsedUpdate> slot;
  return slot;
}

SenderSlot<UsageEvent>& usage_event_slot() {
  static SenderSlot<UsageEvent> slot;
  return slot;
}

}  // namespace

bool send_last_used(LastUsedUpdate update) { return last_used_slot().offer(std::move(update)); }

bool send_usage_event(UsageEvent event) { return usage_event_slot().offer(std::move(event)); }

UsageWriters::UsageWriters(std::optional<std::string> database_path, UsageBatchListener on_batch)
    : last_used_queue_(std::make_shared<LastUsedQueue>(kUsageQueueCapacity)),
      usage_event_queue_(std::make_shared<UsageEventQueue>(kUsageQueueCapacity)) {
  last_used_slot().replace(last_used_queue_);
  usage_event_slot().replace(usage_event_queue_);
  last_used_thread_ = std::thread([queue = last_used_queue_] { run_last_used_writer(*queue); });
  usage_event_thread_ = std::thread([queue = usage_event_queue_, path = std::move(database_path),
                                     listener = std::move(on_batch)]() mutable {
    run_usage_event_writer(*queue, std::move(path), listener);
  });
}

UsageWriters::~UsageWriters() {
  last_used_slot().release(last_used_queue_);
  usage_event_slot().release(usage_event_queue_);
  last_used_thread_.join();
  usage_event_thread_.join();
}

}  // namespace tavrelo::database
