#include "database/embed_worker_signal.h"

namespace tavrelo::database {

void WakeSignal::notify() {
  {
    std::lock_guard guard(mutex_);
    signalled_ = true;
  }
  cv_.notify_all();
}

bool WakeSignal::wait_for(Clock& clock, Clock::Duration timeout, const std::stop_token& stop) {
  const std::stop_callback on_stop(stop, [this] {
    const std::lock_guard guard(mutex_);
    cv_.notify_all();
  });
  std::unique_lock lock(mutex_);
  clock.wait_for(lock, cv_, timeout, [this, &stop] { return signalled_ || stop.stop_requested(); });
  const bool woken = signalled_;
  signalled_ = false;
  return woken;
}

WakeSignal& embed_worker_signal() {
  static WakeSignal signal;
  return signal;
}

void wake_embed_worker() {
  embed_worker_signal().notify();
}

}  // namespace tavrelo::database
