#include "clipboard/support/eventually.h"

#include <chrono>
#include <thread>

namespace tavrelo::clipboard::tests {

bool eventually(const std::function<bool()>& done) {
  for (int attempt = 0; attempt < 500; ++attempt) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

}  // namespace tavrelo::clipboard::tests
