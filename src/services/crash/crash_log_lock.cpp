#include "services/crash/crash_log_lock.h"

#include <time.h>

namespace tavrelo::crash {

namespace {

std::atomic_flag& writer_flag() {
  static std::atomic_flag flag;
  return flag;
}

constexpr long kPauseNanoseconds = 1'000'000;
constexpr int kBoundedPauses = 1'000;

void pause_briefly() {
  const timespec pause{0, kPauseNanoseconds};
  nanosleep(&pause, nullptr);
}

}  // namespace

CrashLogLock::CrashLogLock(bool bounded) {
  for (int pauses = 0; !bounded || pauses < kBoundedPauses; ++pauses) {
    if (!writer_flag().test_and_set(std::memory_order_acquire)) {
      held_ = true;
      return;
    }
    pause_briefly();
  }
}

CrashLogLock::~CrashLogLock() {
  if (held_) writer_flag().clear(std::memory_order_release);
}

}  // namespace tavrelo::crash
