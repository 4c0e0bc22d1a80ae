#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

namespace tavrelo::testing {

// Asks a helper process of the test's desktop (a server, a window manager, an application) to end
// and reaps it. Programs nobody here wrote do not always end on the request (a window manager in a
// prompt of its own once kept running): after `grace` the process is killed, so that a test or a
// benchmark never waits on one for ever.
inline void end_process(pid_t pid, std::chrono::milliseconds grace = std::chrono::seconds(5)) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + grace;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace tavrelo::testing
