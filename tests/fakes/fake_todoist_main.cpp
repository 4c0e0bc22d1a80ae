// The fake Todoist as a program, for the browser tests: prints its address (the program's API base
// is that address followed by "/api/v1") on one line, then serves until SIGTERM or SIGINT, or until
// the process that started it ends.
#include <sys/prctl.h>

#include <csignal>
#include <iostream>

#include "fakes/fake_todoist.h"

int main() {
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  // Blocked before the server's thread starts, so that only sigwait below receives them.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  // A test runner killed outright must not leave the fake listening.
  prctl(PR_SET_PDEATHSIG, SIGTERM);

  tavrelo::fakes::FakeTodoist todoist;
  std::cout << todoist.origin() << std::endl;

  int received = 0;
  sigwait(&stop_signals, &received);
  return 0;
}
