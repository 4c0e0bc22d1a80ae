#pragma once

#include <chrono>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::activity {

// The worker's pause after each tick: 10 s while the user has been idle for up to five ticks in a
// row, 30 s after that (and before the first outcome), 15 s after a tick that counted input.
class WorkerPacing {
 public:
  // An error keeps the pause and the idle streak as they were.
  void after_tick(const Result<bool>& idle);
  std::chrono::seconds delay() const { return delay_; }

 private:
  std::chrono::seconds delay_{30};
  int idle_streak_ = 0;
};

// Errors that mean the key cannot open the database: the worker stops instead of retrying.
bool is_key_failure(std::string_view error_text);

}  // namespace tavrelo::activity
