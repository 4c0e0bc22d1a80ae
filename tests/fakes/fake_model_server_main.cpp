// The fake model server as a program, for the browser tests: prints its base address on one line,
// then serves until SIGTERM or SIGINT, or until the process that started it ends.
#include <iostream>

#include "fakes/fake_model_server.h"
#include "fakes/fake_program.h"

int main() {
  const tavrelo::fakes::FakeProgram program;
  tavrelo::fakes::FakeModelServer server;
  std::cout << server.base_url() << std::endl;

  program.serve_until_stopped();
  return 0;
}
