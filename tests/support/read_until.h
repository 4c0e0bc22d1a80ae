#pragma once

#include <chrono>
#include <thread>

namespace tavrelo::testing {

// Reads every 10 ms until `read()` gives `expected` or `timeout` has passed; returns the last
// value read, so that a failed expectation shows what was there instead.
template <typename Read, typename Value>
Value read_until(Read read, const Value& expected,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  Value seen = read();
  while (seen != expected && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    seen = read();
  }
  return seen;
}

}  // namespace tavrelo::testing
