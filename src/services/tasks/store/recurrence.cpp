#include "services/tasks/store/recurrence.h"

#include <chrono>

#include "services/tasks/store/task_dates.h"

namespace tavrelo::tasks {

namespace {

dates::Date same_day_or_later(dates::Date wanted, dates::Date base, int fallback_days) {
  return wanted.ok() ? wanted : dates::add_days(base, fallback_days);
}

dates::Date step(dates::Date base, std::string_view recurrence) {
  using std::chrono::months;
  using std::chrono::years;
  if (recurrence == "weekly") return dates::add_days(base, 7);
  if (recurrence == "biweekly") return dates::add_days(base, 14);
  if (recurrence == "monthly") return same_day_or_later(base + months(1), base, 30);
  if (recurrence == "yearly") return same_day_or_later(base + years(1), base, 365);
  return dates::add_days(base, 1);  // "daily" and every word the program does not know
}

}  // namespace

std::string next_due_date(const std::optional<std::string>& due_date, std::string_view recurrence,
                          dates::Date today) {
  const std::optional<dates::Date> due_day = due_date ? due_calendar_date(*due_date) : std::nullopt;
  const std::string next = dates::format_iso_date(step(due_day.value_or(today), recurrence));
  // A time of day stays with the task: "besok jam 9" recurs at 09:00.
  return due_day ? next + due_date->substr(next.size()) : next;
}

}  // namespace tavrelo::tasks
