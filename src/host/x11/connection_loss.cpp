#include "host/x11/connection_loss.h"

#include <mutex>
#include <set>

namespace tavrelo::host::x11 {

namespace {

struct Watched {
  std::mutex mutex;
  std::set<Display*> displays;
  XIOErrorHandler previous = nullptr;
};

Watched& watched() {
  static Watched instance;
  return instance;
}

int on_io_error(Display* display) {
  Watched& state = watched();
  XIOErrorHandler previous = nullptr;
  {
    std::lock_guard guard(state.mutex);
    // Returning lets Xlib call the display's own exit handler.
    if (state.displays.contains(display)) return 0;
    previous = state.previous;
  }
  return previous != nullptr ? previous(display) : 0;
}

}  // namespace

void watch_connection_loss(Display* display, XIOErrorExitHandler on_lost, void* data) {
  Watched& state = watched();
  {
    std::lock_guard guard(state.mutex);
    state.displays.insert(display);
  }
  static std::once_flag installed;
  std::call_once(installed, [&state] {
    XIOErrorHandler previous = XSetIOErrorHandler(&on_io_error);
    std::lock_guard guard(state.mutex);
    state.previous = previous;
  });
  XSetIOErrorExitHandler(display, on_lost, data);
}

void forget_connection_loss(Display* display) {
  Watched& state = watched();
  std::lock_guard guard(state.mutex);
  state.displays.erase(display);
}

}  // namespace tavrelo::host::x11
