#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace tavrelo {

// Lets tasks that run on other threads reach an object only while it lives. Each task goes
// through the gate; closing it (in the owner's destructor) waits for a task that is inside and
// turns away the ones that come later.
class TaskGate {
 public:
  // `task`, to run only while the gate is open. The returned callable may outlive the gate.
  std::function<void()> guard(std::function<void()> task) const {
    return [state = state_, task = std::move(task)] {
      std::lock_guard lock(state->mutex);
      if (state->open) task();
    };
  }

  void close() {
    std::lock_guard lock(state_->mutex);
    state_->open = false;
  }

 private:
  struct State {
    std::mutex mutex;
    bool open = true;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace tavrelo
