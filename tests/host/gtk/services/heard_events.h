#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace tavrelo::testing {

// Texts heard from another thread, waited for with a bound so that a lost event fails the test
// instead of hanging it.
class HeardEvents {
 public:
  void add(std::string text) {
    {
      std::lock_guard guard(mutex_);
      texts_.push_back(std::move(text));
    }
    changed_.notify_all();
  }

  // Everything heard once at least `count` texts arrived, or what there is after `bound`.
  std::vector<std::string> wait_for(std::size_t count,
                                    std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, bound, [&] { return texts_.size() >= count; });
    return texts_;
  }

  std::vector<std::string> take() {
    std::lock_guard guard(mutex_);
    return std::exchange(texts_, {});
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> texts_;
};

}  // namespace tavrelo::testing
