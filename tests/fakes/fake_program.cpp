#include "fakes/fake_program.h"

#include <pthread.h>
#include <sys/prctl.h>

namespace tavrelo::fakes {

FakeProgram::FakeProgram() {
  sigemptyset(&stop_signals_);
  sigaddset(&stop_signals_, SIGTERM);
  sigaddset(&stop_signals_, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals_, nullptr);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
}

void FakeProgram::serve_until_stopped() const {
  int received = 0;
  sigwait(&stop_signals_, &received);
}

}  // namespace tavrelo::fakes
