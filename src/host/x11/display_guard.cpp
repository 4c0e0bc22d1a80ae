#include "host/x11/display_guard.h"

#include <mutex>
#include <set>
#include <string>

#include "utils/log.h"

namespace tavrelo::host::x11 {

namespace {

struct Guarded {
  std::mutex mutex;
  std::set<Display*> displays;
  XErrorHandler previous_error = nullptr;
  XIOErrorHandler previous_io_error = nullptr;

  bool contains(Display* display) {
    std::lock_guard guard(mutex);
    return displays.contains(display);
  }
};

Guarded& guarded() {
  static Guarded instance;
  return instance;
}

int on_error(Display* display, XErrorEvent* error) {
  Guarded& state = guarded();
  if (state.contains(display)) {
    log::warn("tavrelo_lib::x11", "[X11] Protocol error " + std::to_string(error->error_code) +
                                      " on request " + std::to_string(error->request_code));
    return 0;
  }
  XErrorHandler previous = nullptr;
  {
    std::lock_guard guard(state.mutex);
    previous = state.previous_error;
  }
  return previous != nullptr ? previous(display, error) : 0;
}

int on_io_error(Display* display) {
  Guarded& state = guarded();
  // Returning lets Xlib call the display's own exit handler.
  if (state.contains(display)) return 0;
  XIOErrorHandler previous = nullptr;
  {
    std::lock_guard guard(state.mutex);
    previous = state.previous_io_error;
  }
  return previous != nullptr ? previous(display) : 0;
}

}  // namespace

void guard_display(Display* display, XIOErrorExitHandler on_lost, void* data) {
  Guarded& state = guarded();
  {
    std::lock_guard guard(state.mutex);
    state.displays.insert(display);
  }
  static std::once_flag installed;
  std::call_once(installed, [&state] {
    XErrorHandler previous_error = XSetErrorHandler(&on_error);
    XIOErrorHandler previous_io_error = XSetIOErrorHandler(&on_io_error);
    std::lock_guard guard(state.mutex);
    state.previous_error = previous_error;
    state.previous_io_error = previous_io_error;
  });
  XSetIOErrorExitHandler(display, on_lost, data);
}

void unguard_display(Display* display) {
  Guarded& state = guarded();
  std::lock_guard guard(state.mutex);
  state.displays.erase(display);
}

}  // namespace tavrelo::host::x11
