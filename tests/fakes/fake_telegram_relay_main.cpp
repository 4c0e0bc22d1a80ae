// The fake Telegram relay as a program, for the browser tests: serves one bot token under one
// throw-away key (both in tests/e2e/fake_telegram.mjs), prints its address on one line, then
// serves until SIGTERM or SIGINT, or until the process that started it ends.
#include <iostream>

#include "fakes/fake_program.h"
#include "fakes/fake_telegram_relay.h"

int main() {
  const tavrelo::fakes::FakeProgram program;
  // A long poll with nothing queued waits a while, as the real one would.
  tavrelo::fakes::FakeTelegramRelay relay("e2e throw-away relay key", "123456:e2e-bot-token",
                                          std::chrono::milliseconds(1000));
  relay.install_control_routes();
  std::cout << relay.base_url() << std::endl;

  program.serve_until_stopped();
  return 0;
}
