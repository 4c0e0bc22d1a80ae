#pragma once

#include <atomic>
#include <cstdint>

namespace tavrelo::keyboard {

// The expansions started from typing that have not yet re-armed the listener; at most 8.
class ExpansionSlots {
 public:
  static constexpr std::uint32_t kCapacity = 8;

  // Takes a slot by compare-and-swap while below capacity. `seen` receives the count read.
  bool try_take(std::uint32_t& seen) {
    seen = count_.load();
    while (seen < kCapacity)
      if (count_.compare_exchange_weak(seen, seen + 1)) return true;
    return false;
  }
  void release() {
    std::uint32_t current = count_.load();
    while (current > 0 && !count_.compare_exchange_weak(current, current - 1)) {
    }
  }
  std::uint32_t in_flight() const { return count_.load(); }

 private:
  std::atomic<std::uint32_t> count_{0};
};

// SUBSTITUTIONS_IN_FLIGHT of the process.
ExpansionSlots& substitutions_in_flight();

}  // namespace tavrelo::keyboard
