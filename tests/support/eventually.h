#pragma once

#include <chrono>
#include <thread>

namespace tavrelo::testing {

// Polls in real time until `done` holds, for at most `limit`: work on another thread settles,
// slowly on a loaded machine.
template <typename Done>
bool eventually(Done&& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

}  // namespace tavrelo::testing
