// The fake model server as a program, for the browser tests: prints its base address on one line,
// then serves until SIGTERM or SIGINT, or until the process that started it ends.
#include <sys/prctl.h>

#include <csignal>
#include <iostream>

#include "fakes/fake_model_server.h"

int main() {
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  // Blocked before the server's thread starts, so that only sigwait below receives them.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  // A test runner killed outright must not leave the fake listening.
  prctl(PR_SET_PDEATHSIG, SIGTERM);

  tavrelo::fakes::FakeModelServer server;
  std::cout << server.base_url() << std::endl;

  int received = 0;
  sigwait(&stop_signals, &received);
  return 0;
}
