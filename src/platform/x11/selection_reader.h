#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/types.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/xlib.h"
#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo::platform::x11 {

// Reads the CLIPBOARD selection from whichever program owns it, through a hidden window on a
// connection of its own. One conversion at a time; each waits at most `timeout` on the clock.
class SelectionReader {
 public:
  static Result<std::unique_ptr<SelectionReader>> open(const std::string& display_name,
                                                       std::shared_ptr<Clock> clock,
                                                       std::chrono::milliseconds timeout);
  SelectionReader(std::unique_ptr<X11Connection> connection, Window window, std::shared_ptr<Clock> clock,
                  std::chrono::milliseconds timeout);
  ~SelectionReader();
  SelectionReader(const SelectionReader&) = delete;
  SelectionReader& operator=(const SelectionReader&) = delete;

  Window owner();
  // The names of the targets the owner offers; empty without an owner.
  std::set<std::string> targets();
  // The owner's data for a target; none when it refuses, takes too long, or there is no owner.
  std::optional<Bytes> read(const std::string& target);

 private:
  std::optional<PropertyValue> convert(Atom target);
  // Waits for an event of `type` for our window; false on timeout or a lost connection.
  bool wait_for(int type, XEvent& event, Clock::SteadyTime deadline);
  std::optional<Bytes> read_increments(Clock::SteadyTime deadline);

  std::unique_ptr<X11Connection> connection_;
  Display* display_;
  Window window_;
  std::shared_ptr<Clock> clock_;
  std::chrono::milliseconds timeout_;
  Atom clipboard_;
  Atom property_;
  std::mutex mutex_;
};

}  // namespace tavrelo::platform::x11
