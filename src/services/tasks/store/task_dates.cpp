#include "services/tasks/store/task_dates.h"

namespace tavrelo::tasks {

dates::Date local_today() {
  return dates::local_date_of(process_clock().now());
}

std::string local_today_text() {
  return dates::format_iso_date(local_today());
}

std::string local_date_text(Clock::WallTime time) {
  return dates::format_iso_date(dates::local_date_of(time));
}

std::optional<dates::Date> due_calendar_date(std::string_view due_date) {
  constexpr std::size_t kDateLength = 10;
  if (due_date.size() > kDateLength && due_date[kDateLength] != ' ' && due_date[kDateLength] != 'T')
    return std::nullopt;
  return dates::parse_iso_date(due_date.substr(0, kDateLength));
}

}  // namespace tavrelo::tasks
