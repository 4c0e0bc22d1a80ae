#include "activity/dashboard/page_data_builder.h"

#include "activity/dashboard/day_summary_event.h"
#include "activity/runtime/activity_services.h"
#include "utils/ascii.h"

namespace tavrelo::activity {
namespace {

// Key loading's answers that mean "nothing recorded yet" rather than a fault.
bool means_no_activity_yet(std::string_view error) {
  return error == "ACTIVITY_KEY_MISSING" || error == "ACTIVITY_DATA_DIR_MISSING";
}

dates::Date utc_date_of(Clock::WallTime time) {
  return dates::Date{std::chrono::floor<std::chrono::days>(time)};
}

}  // namespace

std::optional<dates::Date> page_day(const std::optional<std::string>& date_text) {
  if (!date_text) return std::nullopt;
  return dates::parse_iso_date(ascii::trim(*date_text));
}

Result<ActivityPageData> build_activity_page_data(std::optional<dates::Date> day) {
  const Clock::WallTime now = process_clock().now();
  const dates::Date today = utc_date_of(now);
  auto database = open_stored_activity_db();
  if (!database) {
    if (means_no_activity_yet(database.error_text())) return empty_activity_page(today);
    return database.error();
  }
  TAVRELO_ASSIGN_OR_RETURN(PageReading reading, read_activity_page(database->connection(), day, today));
  if (reading.found_activity) {
    (void)record_day_summary(dates::format_iso_date(day.value_or(today)),
                             summarize_day(reading.page.dashboard), now);
  }
  return std::move(reading.page);
}

}  // namespace tavrelo::activity
