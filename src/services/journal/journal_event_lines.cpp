#include "services/journal/journal_event_lines.h"

#include <ctime>
#include <string_view>

namespace tavrelo::journal {
namespace {

bool is_focus_event(std::string_view type) {
  return type == "window_focus" || type == "browser_navigation" || type == "active_window";
}

std::string utc_hour_minute(Clock::WallTime time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[8];
  std::strftime(text, sizeof text, "%H:%M", &utc);
  return text;
}

std::string focus_label(const JournalEvent& event) {
  if (!event.window_title) return event.app_name;
  return event.app_name + " (" + *event.window_title + ")";
}

}  // namespace

void JournalEventLines::add(const JournalEvent& event) {
  const auto line = [&](std::string_view what, std::string_view text) {
    lines_.push_back("[" + utc_hour_minute(event.start) + "] " + std::string(what) + std::string(text));
  };
  if (is_focus_event(event.event_type)) {
    std::string label = focus_label(event);
    if (label == last_label_) return;
    line("Switched to ", label);
    last_label_ = std::move(label);
  } else if (event.event_type == "input_density" && event.event_value) {
    line("Activity: ", *event.event_value);
  } else if (event.event_type == "file_modified" && event.event_value) {
    line("Edited file: ", *event.event_value);
  }
}

}  // namespace tavrelo::journal
