#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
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

  // The hook's callback: one uncontended lock and a non-blocking send.
  void enqueue_trigger(const keyboard::BufferSnapshot& snapshot);
  // Starts a worker with a new channel unless one is running.
  void ensure_trigger_worker();
  // Ends the worker after its current snapshot; later snapshots start a new one.
  void close_channel();

  // Waits (real time) until no snapshot is queued or being matched.
  bool wait_idle(std::chrono::milliseconds timeout);
  std::uint64_t processed_count() const;

 private:
  struct Channel;
  void run_worker(const std::shared_ptr<Channel>& channel);
  void note_done(std::size_t count);

  Processor processor_;
  std::mutex sender_mutex_;
  std::shared_ptr<Channel> sender_;  // the only sending end of the current channel

  mutable std::mutex idle_mutex_;
  std::condition_variable idle_cv_;
  std::uint64_t pending_ = 0;  // sent and not yet matched or dropped
  std::uint64_t processed_ = 0;
  std::uint32_t workers_ = 0;
  std::condition_variable workers_cv_;
};

}  // namespace tavrelo::trigger
