#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

namespace tavrelo::testing {

// A private virtual X server for the tests that drive a real X11 desktop. The server picks a free
// display number itself; the constructor waits until it accepts connections and points DISPLAY
// at it for this process and the programs it starts. Ends the server on destruction.
class XvfbDisplay {
 public:
  // Without a display number the server takes the lowest free one.
  explicit XvfbDisplay(std::string screen = "1280x800x24", std::optional<int> display_number = std::nullopt);
  // A server on a number far above those handed out by lowest-free choice, so that no other test's
  // server takes the number over once this one has ended. Null when none could be started.
  static std::unique_ptr<XvfbDisplay> on_unshared_number();
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  // False when the server could not be started (no Xvfb installed, or it failed).
  bool running() const { return !name_.empty(); }
  // ":N".
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  std::string previous_display_;
  bool had_display_ = false;
};

// One display shared by every test of a test program, started on first use and ended at exit.
XvfbDisplay& shared_xvfb_display();

}  // namespace tavrelo::testing
