#include "trigger/trigger_queue.h"

#include <system_error>
#include <thread>
#include <utility>

#include "utils/log.h"
#include "utils/threads/thread_name.h"

namespace tavrelo::trigger {

namespace {
constexpr std::string_view kTriggerQueueLogTarget = "tavrelo_lib::trigger::worker_pool";
}  // namespace

// Only the newest snapshot is ever matched, so the channel keeps one. The worker swaps it out,
// which leaves the slot's buffer behind for the next post to copy into without allocating.
struct TriggerQueue::Channel {
  std::mutex mutex;
  std::condition_variable changed;
  keyboard::BufferSnapshot newest;
  std::size_t waiting = 0;  // snapshots sent since the worker last took one
  bool closed = false;      // the sending end is gone
};

TriggerQueue::TriggerQueue(Processor processor) : processor_(std::move(processor)) {}

TriggerQueue::~TriggerQueue() {
  close_channel();
  std::unique_lock lock(idle_mutex_);
  workers_cv_.wait(lock, [this] { return workers_ == 0; });
}

std::shared_ptr<TriggerQueue::Channel> TriggerQueue::open_channel_locked() {
  if (sender_) return sender_;
  auto channel = std::make_shared<Channel>();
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
    log::error(kTriggerQueueLogTarget,
               std::string("[TRIGGER-WORKER] Failed to start the worker thread: ") + error.what());
    note_worker_gone();
    return nullptr;
  }
  sender_ = channel;
  return channel;
}

void TriggerQueue::ensure_trigger_worker() {
  std::lock_guard lock(sender_mutex_);
  open_channel_locked();
}

void TriggerQueue::enqueue_trigger(const keyboard::BufferSnapshot& snapshot) {
  if (post_trigger(snapshot)) wake_worker();
}

bool TriggerQueue::post_trigger(const keyboard::BufferSnapshot& snapshot) {
  std::lock_guard lock(sender_mutex_);
  const std::shared_ptr<Channel> channel = open_channel_locked();
  if (!channel) return false;
  pending_.fetch_add(1);
  std::lock_guard channel_lock(channel->mutex);
  channel->newest.text.assign(snapshot.text);
  channel->newest.appended_chars = snapshot.appended_chars;
  channel->newest.epoch = snapshot.epoch;
  // The worker only sleeps on an empty channel.
  return channel->waiting++ == 0;
}

void TriggerQueue::wake_worker() {
  std::shared_ptr<Channel> channel;
  {
    std::lock_guard lock(sender_mutex_);
    channel = sender_;
  }
  if (channel) channel->changed.notify_one();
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
    pending_.fetch_sub(count);
    processed_ += count;
  }
  idle_cv_.notify_all();
}

// Notified under the lock: once it is released the destructor may return, so a detached worker
// must touch nothing of this queue after that.
void TriggerQueue::note_worker_gone() {
  std::lock_guard lock(idle_mutex_);
  --workers_;
  workers_cv_.notify_all();
}

void TriggerQueue::run_worker(const std::shared_ptr<Channel>& channel) {
  log::info(kTriggerQueueLogTarget, "[TRIGGER-WORKER] Worker thread started");
  keyboard::BufferSnapshot current;
  for (;;) {
    std::size_t taken = 0;
    {
      std::unique_lock lock(channel->mutex);
      channel->changed.wait(lock, [&] { return channel->closed || channel->waiting > 0; });
      if (channel->waiting == 0) {
        log::warn(kTriggerQueueLogTarget,
                  "[TRIGGER-WORKER] Channel closed (all senders dropped). Worker exiting.");
        break;
      }
      // The states in between were dropped: only the newest is matched.
      std::swap(current, channel->newest);
      taken = std::exchange(channel->waiting, 0);
    }
    processor_(current);
    note_done(taken);
  }
  log::warn(kTriggerQueueLogTarget,
            "[TRIGGER-WORKER] Worker thread exiting. Will be respawned on next enqueue_trigger() call.");
  {
    std::lock_guard lock(sender_mutex_);
    if (sender_ == channel) sender_.reset();
  }
  note_worker_gone();
}

bool TriggerQueue::wait_idle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(idle_mutex_);
  return idle_cv_.wait_for(lock, timeout, [this] { return pending_.load() == 0; });
}

std::uint64_t TriggerQueue::processed_count() const {
  std::lock_guard lock(idle_mutex_);
  return processed_;
}

}  // namespace tavrelo::trigger
