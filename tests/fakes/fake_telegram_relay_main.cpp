// The fake Telegram relay as a program, for the browser tests: serves one bot token under one
// throw-away key (both in tests/e2e/fake_telegram.mjs), prints its address on one line, then
// serves until SIGTERM or SIGINT, or until the process that started it ends.
#include <sys/prctl.h>

#include <csignal>
#include <iostream>

#include "fakes/fake_telegram_relay.h"

int main() {
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  // Blocked before the server's threads start, so that only sigwait below receives them.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  prctl(PR_SET_PDEATHSIG, SIGTERM);

  // A long poll with nothing queued waits a while, as the real one would.
  tavrelo::fakes::FakeTelegramRelay relay("e2e throw-away relay key", "123456:e2e-bot-token",
                                          std::chrono::milliseconds(1000));
  relay.install_control_routes();
  std::cout << relay.base_url() << std::endl;

  int received = 0;
  sigwait(&stop_signals, &received);
  return 0;
}
