#include "database/embed_worker_signal.h"

namespace tavrelo::database {

void WakeSignal::notify() {
  {
    std::lock_guard guard(mutex_);
    signalled_ = true;
  }
  cv_.notify_all();
}

bool WakeSignal::wait_for(Clock& clock, Clock::Duration timeout) {
  std::unique_lock lock(mutex_);
  const bool woken = clock.wait_for(lock, cv_, timeout, [this] { return signalled_; });
  signalled_ = false;
  return woken;
}

WakeSignal& embed_worker_signal() {
  static WakeSignal signal;
  return signal;
}

void wake_embed_worker() { embed_worker_signal().notify(); }

}  // namespace tavrelo::database
