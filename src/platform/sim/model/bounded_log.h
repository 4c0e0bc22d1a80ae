#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace tavrelo::platform::sim {

// A record of the desktop's events that keeps only the newest `limit` entries: a long run
// (thousands of expansions) would otherwise grow it with every call, while observers look at
// recent history. Entries are numbered from 1 in the order they were added, dropped ones included.
template <typename T>
class BoundedLog {
 public:
  explicit BoundedLog(std::size_t limit) : limit_(limit) {}

  void push(T entry) {
    if (entries_.size() == limit_) entries_.pop_front();
    entries_.push_back(std::move(entry));
    ++total_;
  }

  std::uint64_t total() const { return total_; }
  // Entry `number`; null once dropped or before it was added.
  const T* find(std::uint64_t number) const {
    const std::uint64_t first = total_ - entries_.size() + 1;
    if (number < first || number > total_) return nullptr;
    return &entries_[static_cast<std::size_t>(number - first)];
  }
  std::vector<T> kept() const { return {entries_.begin(), entries_.end()}; }

 private:
  std::size_t limit_;
  std::deque<T> entries_;
  std::uint64_t total_ = 0;
};

}  // namespace tavrelo::platform::sim
