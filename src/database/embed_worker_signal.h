#pragma once

#include <condition_variable>
#include <mutex>
#include <stop_token>

#include "utils/clock.h"

namespace tavrelo::database {

// The embedding worker's wake-up: a signal given while nobody waits is kept and ends the next
// wait at once; several signals before a wait count as one.
class WakeSignal {
 public:
  void notify();
  // True when woken by a signal, false when `timeout` passed on `clock` or `stop` was requested
  // first.
  bool wait_for(Clock& clock, Clock::Duration timeout, const std::stop_token& stop = {});

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool signalled_ = false;
};

WakeSignal& embed_worker_signal();

// Wakes the background embedding worker once, so new or changed content gets its vector.
void wake_embed_worker();

}  // namespace tavrelo::database
