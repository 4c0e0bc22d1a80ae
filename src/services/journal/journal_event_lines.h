#pragma once

#include <optional>
#include <string>
#include <vector>

#include "utils/clock.h"

namespace tavrelo::journal {

// What a prompt line uses of one recorded event.
struct JournalEvent {
  Clock::WallTime start;
  std::string app_name;
  std::optional<std::string> window_title;
  std::string event_type;
  std::optional<std::string> event_value;
};

// The day's events as prompt lines, fed oldest first, each after its start time ("[%H:%M]", UTC):
// a switch of focus when the application or window changed, activity figures and edited files.
// Focus is read from "window_focus", "browser_navigation" and the capture's "active_window".
class JournalEventLines {
 public:
  void add(const JournalEvent& event);
  const std::vector<std::string>& lines() const { return lines_; }
  std::vector<std::string> take() { return std::move(lines_); }

 private:
  std::vector<std::string> lines_;
  std::string last_label_;  // of the last focus line
};

}  // namespace tavrelo::journal
