#pragma once

#include <functional>
#include <memory>

#include "platform/message_queue.h"
#include "platform/queues/queue_state.h"

namespace tavrelo::platform {

// A thread's message queue served by its shared state. On destruction `on_close` takes the
// thread out of its backend's books (hooks, listeners, the queue table), then the state closes,
// so later posts fail.
class StateMessageQueue final : public MessageQueue {
 public:
  using OnClose = std::function<void(const std::shared_ptr<QueueState>&)>;

  StateMessageQueue(std::shared_ptr<QueueState> state, OnClose on_close)
      : state_(std::move(state)), on_close_(std::move(on_close)) {}
  ~StateMessageQueue() override {
    on_close_(state_);
    state_->close();
  }
  StateMessageQueue(const StateMessageQueue&) = delete;
  StateMessageQueue& operator=(const StateMessageQueue&) = delete;

  ThreadId thread_id() const override { return state_->thread(); }
  WaitOutcome wait(std::chrono::milliseconds timeout) override { return state_->wait(timeout); }
  Message get() override { return state_->get(); }
  std::optional<Message> peek() override { return state_->peek(); }
  void set_timer(std::uint64_t id, std::chrono::milliseconds interval) override {
    state_->set_timer(id, interval);
  }
  bool kill_timer(std::uint64_t id) override { return state_->kill_timer(id); }

 private:
  std::shared_ptr<QueueState> state_;
  OnClose on_close_;
};

}  // namespace tavrelo::platform
