#pragma once

#include <string>
#include <vector>

#include "activity/model/activity_records.h"

namespace tavrelo::journal {

// The day's events as prompt lines, oldest first, each after its start time ("[%H:%M]", UTC):
// a switch of focus when the application or window changed, activity figures and edited files.
// Focus is read from "window_focus", "browser_navigation" and the capture's "active_window".
std::vector<std::string> journal_event_lines(const std::vector<activity::RawActivityEvent>& oldest_first);

}  // namespace tavrelo::journal
