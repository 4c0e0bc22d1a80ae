#include "platform/x11/x11_connection.h"

#include <X11/Xatom.h>

#include <atomic>
#include <mutex>

#include "platform/x11/abandoned_displays.h"
#include "utils/log.h"

// Xlib's own handler, which ends the process; declared in Xlibint.h, exported by libX11.
extern "C" int _XDefaultError(Display* display, XErrorEvent* event);  // NOLINT(bugprone-reserved-identifier)

namespace tavrelo::platform::x11 {

namespace {

constexpr std::string_view kX11ConnectionLogTarget = "tavrelo::platform::x11";

thread_local ErrorTrap* active_trap = nullptr;
thread_local bool forwarding = false;
// Another handler that was installed beside ours (the input side's, the toolkit's): errors no
// trap of ours expects go on to it, so that its own connections still hear of their errors.
std::atomic<XErrorHandler> other_handler{nullptr};

int report_untrapped_error(Display* display, XErrorEvent* event) {
  const XErrorHandler other = other_handler.load();
  if (other && !forwarding) {
    // A handler that passes errors back to ours must not bounce them for ever.
    forwarding = true;
    const int result = other(display, event);
    forwarding = false;
    return result;
  }
  char text[128] = {};
  XGetErrorText(display, event->error_code, text, sizeof(text));
  log::warn(kX11ConnectionLogTarget, std::string("Unexpected X error: ") + text);
  return 0;
}

// The process-wide default prints and returns; the per-connection exit handler decides the rest.
int quiet_io_error(Display*) {
  return 0;
}

// The error handler is one per process and other code may set its own after ours: each trap
// takes it back, keeping the displaced one to pass the other errors on to.
void take_error_handler() {
  static std::mutex mutex;
  std::lock_guard guard(mutex);
  const XErrorHandler displaced = XSetErrorHandler(record_trapped_error);
  if (displaced != record_trapped_error && displaced != _XDefaultError) other_handler = displaced;
}

void initialise_xlib_once() {
  static std::once_flag once;
  std::call_once(once, [] {
    XInitThreads();
    XSetIOErrorHandler(quiet_io_error);
  });
  take_error_handler();
}

// The server answers requests in order, and an error comes before anything it sends after it:
// once a reply, an error or an event has named the last request sent, every error of the requests
// so far has been handled, and a round trip would only add to each key's latency.
void await_outstanding_requests(Display* display) {
  XLockDisplay(display);
  const bool answered = NextRequest(display) - 1 == LastKnownRequestProcessed(display);
  XUnlockDisplay(display);
  if (!answered) XSync(display, False);
}

}  // namespace

int record_trapped_error(Display* display, XErrorEvent* event) {
  ErrorTrap* trap = active_trap;
  while (trap && trap->display_ != display) trap = trap->previous_;
  if (!trap) return report_untrapped_error(display, event);
  if (trap->first_error_ == 0) trap->first_error_ = event->error_code;
  return 0;
}

Result<std::unique_ptr<X11Connection>> X11Connection::open(const std::string& display_name,
                                                           std::string purpose) {
  initialise_xlib_once();
  Display* display = XOpenDisplay(display_name.empty() ? nullptr : display_name.c_str());
  if (!display) return Error("Cannot open the X display " + display_name);
  return std::make_unique<X11Connection>(display, std::move(purpose));
}

X11Connection::X11Connection(Display* display, std::string purpose)
    : display_(display), purpose_(std::move(purpose)) {
  XSetIOErrorExitHandler(display_, &X11Connection::on_connection_lost, this);
}

X11Connection::~X11Connection() {
  if (alive())
    XCloseDisplay(display_);
  else
    abandon_display(display_);
}

void X11Connection::on_connection_lost(Display*, void* self) {
  auto* connection = static_cast<X11Connection*>(self);
  if (!connection->lost_.exchange(true))
    log::error(kX11ConnectionLogTarget,
               "Lost the connection to the X server; " + connection->purpose_ + " stopped");
}

Atom X11Connection::atom(std::string_view name) const {
  return XInternAtom(display_, std::string(name).c_str(), False);
}

std::string X11Connection::atom_name(Atom atom) const {
  if (atom == None) return {};
  ErrorTrap trap(display_);
  char* name = XGetAtomName(display_, atom);
  if (!name) return {};
  std::string copy(name);
  XFree(name);
  return copy;
}

ErrorTrap::ErrorTrap(Display* display) : display_(display), previous_(active_trap) {
  take_error_handler();
  await_outstanding_requests(display_);  // errors of earlier requests are not this trap's
  active_trap = this;
}

ErrorTrap::~ErrorTrap() {
  await_outstanding_requests(display_);
  active_trap = previous_;
}

int ErrorTrap::sync() {
  await_outstanding_requests(display_);
  return first_error_;
}

std::optional<PropertyValue> read_property(Display* display, Window window, Atom property, bool remove) {
  ErrorTrap trap(display);
  PropertyValue value;
  long offset = 0;  // in 32-bit units
  for (;;) {
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, property, offset, 1 << 20, False, AnyPropertyType,
                                          &value.type, &value.format, &count, &remaining, &data);
    if (status != Success || trap.sync() != 0) {
      if (data) XFree(data);
      return std::nullopt;
    }
    std::unique_ptr<unsigned char, int (*)(void*)> owned(data, XFree);
    if (value.type == None) return std::nullopt;
    if (value.format == 32) {
      const auto* longs = reinterpret_cast<const unsigned long*>(data);
      value.items.insert(value.items.end(), longs, longs + count);
      offset += static_cast<long>(count);
    } else {
      const std::size_t size = count * static_cast<std::size_t>(value.format / 8);
      value.bytes.insert(value.bytes.end(), data, data + size);
      offset += static_cast<long>(size / 4);
    }
    if (remaining == 0) break;
  }
  if (remove) XDeleteProperty(display, window, property);
  return value;
}

std::optional<unsigned long> read_cardinal(Display* display, Window window, Atom property, Atom type) {
  const auto value = read_property(display, window, property);
  if (!value || value->type != type || value->format != 32 || value->items.empty()) return std::nullopt;
  return value->items.front();
}

}  // namespace tavrelo::platform::x11
