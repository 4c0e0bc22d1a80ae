#pragma once

#include <chrono>
#include <cstdint>

#include "utils/clock.h"

// The speech tables keep their times as Unix milliseconds.
namespace tavrelo::speech {

inline std::int64_t unix_millis(Clock::WallTime time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// Now on the process clock.
inline std::int64_t now_unix_millis() {
  return unix_millis(process_clock().now());
}

}  // namespace tavrelo::speech
