#include "services/journal/journal_day_events.h"

#include "services/journal/journal_event_lines.h"
#include "utils/rfc3339.h"

namespace tavrelo::journal {

std::vector<std::string> read_day_event_lines(database::Connection& connection, Clock::WallTime start,
                                              Clock::WallTime end) {
  // The order of newest first with ties in insertion order, reversed. A day holds thousands of
  // events: only the five columns the lines use are read, and each row becomes its line at once.
  auto query = connection.prepare(
      "SELECT timestamp_start, app_name, window_title, event_type, event_value FROM raw_events "
      "WHERE created_at >= ?1 AND created_at < ?2 ORDER BY created_at ASC, id DESC");
  if (!query || !query->bind_text(1, format_rfc3339(start)).ok() ||
      !query->bind_text(2, format_rfc3339(end)).ok())
    return {};
  JournalEventLines lines;
  JournalEvent event;
  for (;;) {
    const auto has_row = query->step();
    if (!has_row) return {};
    if (!*has_row) return lines.take();
    const auto started = parse_rfc3339(query->column_text(0));
    if (!started) continue;
    event.start = *started;
    event.app_name = query->column_text(1);
    event.window_title = query->column_optional_text(2);
    event.event_type = query->column_text(3);
    event.event_value = query->column_optional_text(4);
    lines.add(event);
  }
}

}  // namespace tavrelo::journal
