#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "utils/result.h"

// Xlib's connection type; Xlib itself stays out of headers, as its macros (Status, Bool) clash
// with the program's names.
typedef struct _XDisplay Display;

namespace tavrelo::platform::x11 {

// One Xlib connection owned by one facility. A lost server does not end the program: the
// connection is marked lost and later requests on it do nothing. Protocol errors (BadAccess,
// BadWindow ...) are recorded for `sync_and_take_error` instead of being fatal.
class XConnection {
  // Only `open` constructs one: the tag is private.
  struct Private {
    explicit Private() = default;
  };

 public:
  // Fails with "Cannot open X display {name}".
  static Result<std::unique_ptr<XConnection>> open(const std::string& display_name);
  XConnection(Private, Display* display);
  ~XConnection();
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  Display* get() const { return display_; }
  bool lost() const { return lost_.load(std::memory_order_acquire); }
  // Waits for the server to process every request sent, then returns the code of the first
  // protocol error among them (0: none) and forgets it.
  int sync_and_take_error();

 private:
  static void on_connection_lost(Display* display, void* self);

  Display* display_;
  std::atomic<bool> lost_{false};
};

// Fails with "The X server lacks the {name} extension" when the server does not offer it.
Result<void> require_extension(Display* display, const char* name);

}  // namespace tavrelo::platform::x11
