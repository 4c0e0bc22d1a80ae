#pragma once

#include <csignal>

namespace tavrelo::fakes {

// The life of a fake served as a program for the browser tests. Made first in `main`: SIGTERM and
// SIGINT are blocked before any server thread starts, so that only `serve_until_stopped` receives
// them, and a test runner killed outright sends SIGTERM, so that no fake is left listening.
class FakeProgram {
 public:
  FakeProgram();
  // Until SIGTERM or SIGINT, or until the process that started this one ends.
  void serve_until_stopped() const;

 private:
  sigset_t stop_signals_{};
};

}  // namespace tavrelo::fakes
