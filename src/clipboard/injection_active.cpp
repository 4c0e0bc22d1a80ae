#include "clipboard/injection_active.h"

namespace tavrelo::clipboard {

std::atomic<bool>& injection_active() {
  static std::atomic<bool> flag{false};
  return flag;
}

}  // namespace tavrelo::clipboard
