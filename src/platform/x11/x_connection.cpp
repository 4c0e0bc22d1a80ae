#include "platform/x11/x_connection.h"

#include <map>
#include <mutex>

#include "platform/x11/abandoned_displays.h"
#include "platform/x11/xlib.h"

namespace tavrelo::platform::x11 {

namespace {

std::mutex g_errors_mutex;
std::map<Display*, int>& first_errors() {
  static std::map<Display*, int> errors;
  return errors;
}

int record_error(Display* display, XErrorEvent* event) {
  std::lock_guard guard(g_errors_mutex);
  first_errors().try_emplace(display, event->error_code);
  return 0;
}

// Xlib's default prints a line per lost connection; the facility reports the loss itself.
int ignore_lost_connection_report(Display*) {
  return 0;
}

void install_process_handlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    XInitThreads();
    XSetErrorHandler(record_error);
    XSetIOErrorHandler(ignore_lost_connection_report);
  });
}

}  // namespace

Result<std::unique_ptr<XConnection>> XConnection::open(const std::string& display_name) {
  install_process_handlers();
  Display* display = XOpenDisplay(display_name.empty() ? nullptr : display_name.c_str());
  if (!display) return Error("Cannot open X display " + display_name);
  return std::make_unique<XConnection>(Private{}, display);
}

XConnection::XConnection(Private, Display* display) : display_(display) {
  XSetIOErrorExitHandler(display_, &XConnection::on_connection_lost, this);
}

XConnection::~XConnection() {
  if (lost())
    abandon_display(display_);
  else
    XCloseDisplay(display_);
  std::lock_guard guard(g_errors_mutex);
  first_errors().erase(display_);
}

void XConnection::on_connection_lost(Display*, void* self) {
  static_cast<XConnection*>(self)->lost_.store(true, std::memory_order_release);
}

int XConnection::sync_and_take_error() {
  if (lost()) return 0;
  XSync(display_, False);
  std::lock_guard guard(g_errors_mutex);
  const auto found = first_errors().find(display_);
  if (found == first_errors().end()) return 0;
  const int code = found->second;
  first_errors().erase(found);
  return code;
}

Result<void> require_extension(Display* display, const char* name) {
  int opcode = 0, event = 0, error = 0;
  if (!XQueryExtension(display, name, &opcode, &event, &error))
    return Error(std::string("The X server lacks the ") + name + " extension");
  return {};
}

}  // namespace tavrelo::platform::x11
