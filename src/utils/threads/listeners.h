#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace tavrelo::host {

using ListenerId = std::uint64_t;

// Callbacks registered by several parties. They are called outside the lock on a snapshot, so
// a callback may add or remove listeners, or call back into its owner, without deadlock.
template <typename... Args>
class Listeners {
 public:
  using Callback = std::function<void(Args...)>;

  ListenerId add(Callback callback) {
    std::lock_guard guard(mutex_);
    ListenerId id = ++last_id_;
    entries_.emplace_back(id, std::make_shared<Callback>(std::move(callback)));
    return id;
  }

  void remove(ListenerId id) {
    std::lock_guard guard(mutex_);
    std::erase_if(entries_, [id](const auto& entry) { return entry.first == id; });
  }

  // Calls every listener in the order of registration with the same arguments.
  template <typename... CallArgs>
  void notify(CallArgs&&... args) const {
    for (const auto& callback : snapshot()) (*callback)(args...);
  }

  bool empty() const {
    std::lock_guard guard(mutex_);
    return entries_.empty();
  }

 private:
  std::vector<std::shared_ptr<Callback>> snapshot() const {
    std::lock_guard guard(mutex_);
    std::vector<std::shared_ptr<Callback>> callbacks;
    callbacks.reserve(entries_.size());
    for (const auto& entry : entries_) callbacks.push_back(entry.second);
    return callbacks;
  }

  mutable std::mutex mutex_;
  ListenerId last_id_ = 0;
  std::vector<std::pair<ListenerId, std::shared_ptr<Callback>>> entries_;
};

}  // namespace tavrelo::host
