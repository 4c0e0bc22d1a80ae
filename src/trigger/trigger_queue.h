#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "keyboard/typed_buffer.h"

namespace tavrelo::trigger {

// Hands buffer snapshots from the hook thread to one worker thread, "trigger-worker", which
// matches only the newest of them. The worker starts on first use and again on the next snapshot
// after it ended.
class TriggerQueue {
 public:
  using Processor = std::function<void(const keyboard::BufferSnapshot&)>;

  explicit TriggerQueue(Processor processor);
  // Closes the channel and waits for the worker to finish its current snapshot.
  ~TriggerQueue();
  TriggerQueue(const TriggerQueue&) = delete;
  TriggerQueue& operator=(const TriggerQueue&) = delete;

  // `post_trigger` then, when it asks for one, `wake_worker`.
  void enqueue_trigger(const keyboard::BufferSnapshot& snapshot);
  // The hook's half of the hand-off: memory work under two short locks, no system call once the
  // worker runs. True when the worker may be asleep and needs `wake_worker`.
  bool post_trigger(const keyboard::BufferSnapshot& snapshot);
  // Wakes a worker sleeping on an empty channel (a system call).
  void wake_worker();
  // Starts a worker with a new channel unless one is running.
  void ensure_trigger_worker();
  // Ends the worker after its current snapshot; later snapshots start a new one.
  void close_channel();

  // Waits (real time) until no snapshot is queued or being matched.
  bool wait_idle(std::chrono::milliseconds timeout);
  std::uint64_t processed_count() const;

 private:
  struct Channel;
  std::shared_ptr<Channel> open_channel_locked();
  void run_worker(const std::shared_ptr<Channel>& channel);
  void note_done(std::size_t count);
  void note_worker_gone();

  Processor processor_;
  std::mutex sender_mutex_;
  std::shared_ptr<Channel> sender_;  // the only sending end of the current channel

  std::atomic<std::uint64_t> pending_{0};  // sent and not yet matched or dropped
  mutable std::mutex idle_mutex_;
  std::condition_variable idle_cv_;
  std::uint64_t processed_ = 0;
  std::uint32_t workers_ = 0;
  std::condition_variable workers_cv_;
};

}  // namespace tavrelo::trigger
