#pragma once

#include <atomic>

namespace tavrelo::crash {

// The process-wide lock of crash.log's writers. A plain flag rather than a mutex: the fatal-signal
// handler takes it too, and a handler may interrupt the very thread that holds it, so its wait is
// bounded there (a crash inside the writer must still end the process).
class CrashLogLock {
 public:
  // Waits until the lock is free; with `bounded`, gives up after about a second and proceeds.
  // Uses only async-signal-safe calls.
  explicit CrashLogLock(bool bounded = false);
  ~CrashLogLock();
  CrashLogLock(const CrashLogLock&) = delete;
  CrashLogLock& operator=(const CrashLogLock&) = delete;

 private:
  bool held_ = false;
};

}  // namespace tavrelo::crash
