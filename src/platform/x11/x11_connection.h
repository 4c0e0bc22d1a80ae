#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/x11/xlib.h"
#include "utils/result.h"

// One client connection to the X server, with the error handling every facility needs: protocol
// errors become values for the code that expects them, and a lost connection is reported once and
// marks the connection dead instead of ending the process.
namespace tavrelo::platform::x11 {

class X11Connection {
 public:
  // `purpose` names the facility in the one report of a lost connection.
  static Result<std::unique_ptr<X11Connection>> open(const std::string& display_name, std::string purpose);
  // Takes over an open display.
  X11Connection(Display* display, std::string purpose);
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  Display* display() const { return display_; }
  Window root() const { return DefaultRootWindow(display_); }
  Atom atom(std::string_view name) const;
  std::string atom_name(Atom atom) const;
  // False once the server went away; every further call on the display is pointless.
  bool alive() const { return !lost_.load(); }

 private:
  static void on_connection_lost(Display* display, void* self);

  Display* display_;
  std::string purpose_;
  std::atomic<bool> lost_{false};
};

// Collects the protocol errors the calling thread causes on `display` while it lives, so that a
// window that vanished or a refused request reads as a failure instead of the default exit.
int record_trapped_error(Display* display, XErrorEvent* event);

class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Waits for the server to process every request so far; the first error code since the trap
  // was set, or 0.
  int sync();

 private:
  friend int record_trapped_error(Display*, XErrorEvent*);
  Display* display_;
  int first_error_ = 0;
  ErrorTrap* previous_;
};

struct PropertyValue {
  Atom type = None;
  int format = 0;  // 8, 16 or 32
  std::vector<std::uint8_t> bytes;
  // Format-32 items are longs on the client side, whatever their size on the wire.
  std::vector<unsigned long> items;
};

// The whole property, any type; none when it is missing or the window is gone.
std::optional<PropertyValue> read_property(Display* display, Window window, Atom property,
                                           bool remove = false);
// The first format-32 item of a property of `type`.
std::optional<unsigned long> read_cardinal(Display* display, Window window, Atom property, Atom type);

}  // namespace tavrelo::platform::x11
