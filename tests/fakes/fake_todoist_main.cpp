// The fake Todoist as a program, for the browser tests: prints its address (the program's API base
// is that address followed by "/api/v1") on one line, then serves until SIGTERM or SIGINT, or until
// the process that started it ends.
#include <iostream>

#include "fakes/fake_program.h"
#include "fakes/fake_todoist.h"

int main() {
  const tavrelo::fakes::FakeProgram program;
  tavrelo::fakes::FakeTodoist todoist;
  std::cout << todoist.origin() << std::endl;

  program.serve_until_stopped();
  return 0;
}
