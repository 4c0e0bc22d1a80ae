#pragma once

#include "platform/message_queue.h"
#include "platform/x11/input_core.h"

namespace tavrelo::platform::x11 {

class X11MessageQueue final : public MessageQueue {
 public:
  X11MessageQueue(InputCore& core, std::shared_ptr<QueueState> state);
  // Removes the thread's hooks, then closes the queue.
  ~X11MessageQueue() override;

  ThreadId thread_id() const override { return state_->thread(); }
  WaitOutcome wait(std::chrono::milliseconds timeout) override { return state_->wait(timeout); }
  Message get() override { return state_->get(); }
  std::optional<Message> peek() override { return state_->peek(); }
  void set_timer(std::uint64_t id, std::chrono::milliseconds interval) override {
    state_->set_timer(id, interval);
  }
  bool kill_timer(std::uint64_t id) override { return state_->kill_timer(id); }

 private:
  InputCore& core_;
  std::shared_ptr<QueueState> state_;
};

class X11Messaging final : public Messaging {
 public:
  explicit X11Messaging(InputCore& core) : core_(core) {}

  Result<std::unique_ptr<MessageQueue>> open_queue() override;
  bool post_thread_message(ThreadId thread, Message message) override;
  ThreadId current_thread_id() override;

 private:
  InputCore& core_;
};

}  // namespace tavrelo::platform::x11
