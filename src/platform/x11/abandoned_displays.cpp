#include "platform/x11/abandoned_displays.h"

#include <array>
#include <cstddef>
#include <mutex>

namespace tavrelo::platform::x11 {

void abandon_display(Display* display) {
  static std::mutex mutex;
  // Trivially destructible, so the pointers are still there when the process ends. A run that
  // loses more connections than this keeps the rest unreferenced, which costs nothing more.
  static std::array<Display*, 64> abandoned{};
  static std::size_t count = 0;
  std::lock_guard guard(mutex);
  if (count < abandoned.size()) abandoned[count++] = display;
}

}  // namespace tavrelo::platform::x11
