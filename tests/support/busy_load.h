#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace tavrelo::testing {

// Threads that spin, several per core, while the object lives: a loaded machine, on which the
// desktop's processes wait their turn for a core.
class BusyLoad {
 public:
  explicit BusyLoad(unsigned threads_per_core) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < threads_per_core * cores; ++i)
      threads_.emplace_back([this] {
        while (!stop_.load(std::memory_order_relaxed)) {
        }
      });
  }
  ~BusyLoad() {
    stop_.store(true);
    for (std::thread& thread : threads_) thread.join();
  }
  BusyLoad(const BusyLoad&) = delete;
  BusyLoad& operator=(const BusyLoad&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

}  // namespace tavrelo::testing
