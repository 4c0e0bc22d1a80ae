#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "utils/clock.h"

namespace tavrelo {

// A small map from a request key to a list read from the database. At most `kCapacity` entries:
// a store that finds it full empties it first. Readers get copies, never references into the map.
// A generation guards against a read that overlaps a write: a list read before an invalidation
// is not stored after it.
template <typename Row>
class ListCache {
 public:
  static constexpr std::size_t kCapacity = 50;

  // Read before the database read whose result is later offered to `store`.
  std::uint64_t generation() const { return generation_.load(std::memory_order_acquire); }

  std::optional<std::vector<Row>> lookup(const std::string& key) const {
    std::shared_lock lock(mutex_);
    const auto entry = entries_.find(key);
    if (entry == entries_.end()) return std::nullopt;
    return entry->second.rows;
  }

  // False when an invalidation happened since `read_generation`, and nothing was stored.
  bool store(const std::string& key, std::vector<Row> rows, std::uint64_t read_generation) {
    std::unique_lock lock(mutex_);
    if (read_generation != generation()) return false;
    if (entries_.size() >= kCapacity) entries_.clear();
    entries_.insert_or_assign(key, Entry{process_clock().steady_now(), std::move(rows)});
    return true;
  }

  void invalidate() {
    std::unique_lock lock(mutex_);
    generation_.fetch_add(1, std::memory_order_acq_rel);
    entries_.clear();
  }

  std::size_t size() const {
    std::shared_lock lock(mutex_);
    return entries_.size();
  }

 private:
  struct Entry {
    Clock::SteadyTime stored_at;  // kept for diagnostics; entries do not expire
    std::vector<Row> rows;
  };

  mutable std::shared_mutex mutex_;
  std::map<std::string, Entry> entries_;
  std::atomic<std::uint64_t> generation_{0};
};

}  // namespace tavrelo
