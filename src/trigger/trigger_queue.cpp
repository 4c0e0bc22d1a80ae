#include "trigger/trigger_queue.h"

#include <system_error>
#include <thread>
#include <utility>

#include "utils/log.h"
#include "utils/thread_name.h"

namespace tavrelo::trigger {

namespace {
constexpr std::string_view kLogTarget = "tavrelo_lib::trigger::worker_pool";
}  // namespace

struct TriggerQueue::Channel {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<keyboard::BufferSnapshot> items;
  bool closed = false;  // the sending end is gone
};

TriggerQueue::TriggerQueue(Processor processor) : processor_(std::move(processor)) {}

TriggerQueue::~TriggerQueue() {
  close_channel();
  std::unique_lock lock(idle_mutex_);
  workers_cv_.wait(lock, [this] { return workers_ == 0; });
}

void TriggerQueue::ensure_trigger_worker() {
  std::shared_ptr<Channel> channel;
  {
    std::lock_guard lock(sender_mutex_);
    if (sender_) return;
    channel = std::make_shared<Channel>();
    sender_ = channel;
  }
  {
    std::lock_guard lock(idle_mutex_);
    ++workers_;
  }
  try {
    std::thread([this, channel] {
      name_current_thread("trigger-worker");
      run_worker(channel);
    }).detach();
  } catch (const std::system_error& error) {
    // Tried again on the next snapshot.
    log::error(kLogTarget,
               std::string("[TRIGGER-WORKER] Failed to start the worker thread: ") + error.what());
    {
      std::lock_guard lock(sender_mutex_);
      if (sender_ == channel) sender_.reset();
    }
    std::lock_guard lock(idle_mutex_);
    --workers_;
    workers_cv_.notify_all();
  }
}

void TriggerQueue::enqueue_trigger(const keyboard::BufferSnapshot& snapshot) {
  ensure_trigger_worker();
  std::lock_guard lock(sender_mutex_);
  if (!sender_) return;
  {
    std::lock_guard idle(idle_mutex_);
    ++pending_;
  }
  bool was_empty = false;
  {
    std::lock_guard channel_lock(sender_->mutex);
    was_empty = sender_->items.empty();
    sender_->items.push_back(snapshot);
  }
  // The worker only sleeps on an empty channel: a wake-up call (a system call) is needed only then.
  if (was_empty) sender_->changed.notify_one();
}

void TriggerQueue::close_channel() {
  std::shared_ptr<Channel> channel;
  {
    std::lock_guard lock(sender_mutex_);
    channel = std::exchange(sender_, nullptr);
  }
  if (!channel) return;
  {
    std::lock_guard lock(channel->mutex);
    channel->closed = true;
  }
  channel->changed.notify_all();
}

void TriggerQueue::note_done(std::size_t count) {
  {
    std::lock_guard lock(idle_mutex_);
    pending_ -= count;
    processed_ += count;
  }
  idle_cv_.notify_all();
}

void TriggerQueue::run_worker(const std::shared_ptr<Channel>& channel) {
  log::info(kLogTarget, "[TRIGGER-WORKER] Worker thread started");
  for (;;) {
    keyboard::BufferSnapshot newest;
    std::size_t taken = 0;
    {
      std::unique_lock lock(channel->mutex);
      channel->changed.wait(lock, [&] { return channel->closed || !channel->items.empty(); });
      if (channel->items.empty()) {
        log::warn(kLogTarget, "[TRIGGER-WORKER] Channel closed (all senders dropped). Worker exiting.");
        break;
      }
      // Only the newest snapshot is matched; the states in between are dropped.
      newest = std::move(channel->items.back());
      taken = channel->items.size();
      channel->items.clear();
    }
    processor_(newest);
    note_done(taken);
  }
  log::warn(kLogTarget,
            "[TRIGGER-WORKER] Worker thread exiting. Will be respawned on next enqueue_trigger() call.");
  {
    std::lock_guard lock(sender_mutex_);
    if (sender_ == channel) sender_.reset();
  }
  std::lock_guard lock(idle_mutex_);
  --workers_;
  workers_cv_.notify_all();
}

bool TriggerQueue::wait_idle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(idle_mutex_);
  return idle_cv_.wait_for(lock, timeout, [this] { return pending_ == 0; });
}

std::uint64_t TriggerQueue::processed_count() const {
  std::lock_guard lock(idle_mutex_);
  return processed_;
}

}  // namespace tavrelo::trigger
