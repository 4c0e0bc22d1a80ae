#include "activity/worker/journal_backfill.h"

#include <ctime>

#include "activity/journal/journal_entries.h"

namespace tavrelo::activity {
namespace {

constexpr std::int64_t kMinEventsForJournal = 21;
constexpr int kLastMinutesOfDay = 23 * 60 + 45;

// Grouped by the local calendar date, as a day's generation windows its events.
constexpr std::string_view kEventDays =
    "SELECT date(timestamp_start, 'localtime') AS event_date, COUNT(*) FROM raw_events "
    "WHERE date(timestamp_start, 'localtime') IS NOT NULL GROUP BY event_date ORDER BY event_date DESC LIMIT "
    "7";

int local_minute_of_day(Clock::WallTime now) {
  const std::time_t time = Clock::WallTime::clock::to_time_t(now);
  std::tm local{};
  localtime_r(&time, &local);
  return local.tm_hour * 60 + local.tm_min;
}

Result<bool> has_finished_journal(database::Statement& query, const std::string& date) {
  query.reset();
  TAVRELO_TRY(query.bind_text(1, date));
  TAVRELO_ASSIGN_OR_RETURN(const bool row, query.step());
  return row && query.column_int64(0) > 0;
}

}  // namespace

std::vector<std::string> JournalDaysInProgress::claim(const std::vector<std::string>& dates) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> claimed;
  for (const auto& date : dates) {
    if (days_.insert(date).second) claimed.push_back(date);
  }
  return claimed;
}

void JournalDaysInProgress::release(const std::string& date) {
  std::lock_guard lock(mutex_);
  days_.erase(date);
}

bool JournalDaysInProgress::contains(const std::string& date) const {
  std::lock_guard lock(mutex_);
  return days_.contains(date);
}

Result<std::vector<std::string>> select_backfill_dates(database::Connection& connection, Clock::WallTime now,
                                                       const JournalDaysInProgress& in_progress) {
  TAVRELO_ASSIGN_OR_RETURN(auto days, connection.prepare(kEventDays));
  TAVRELO_ASSIGN_OR_RETURN(auto finished,
                           connection.prepare("SELECT COUNT(*) FROM journals WHERE date = ?1 AND " +
                                              std::string(kWrittenJournalCondition)));
  const std::string today = dates::format_iso_date(dates::local_date_of(now));
  const bool day_nearly_over = local_minute_of_day(now) >= kLastMinutesOfDay;
  std::vector<std::string> selected;
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(const bool row, days.step());
    if (!row) break;
    const std::string date = days.column_text(0);
    if (days.column_int64(1) < kMinEventsForJournal) continue;
    TAVRELO_ASSIGN_OR_RETURN(const bool done, has_finished_journal(finished, date));
    if (done || in_progress.contains(date)) continue;
    if (date == today && !day_nearly_over) continue;
    selected.push_back(date);
  }
  return selected;
}

void backfill_missing_journals(const std::filesystem::path& database_path, const ActivityKey& key,
                               const std::vector<std::string>& dates, const GenerateJournalForDate& generate,
                               JournalDaysInProgress& in_progress) {
  for (const auto& date : dates) {
    if (const auto day = dates::parse_iso_date(date)) {
      // Failures are left for a later tick, which finds the day still without a journal.
      (void)generate(key, database_path, *day);
    }
    in_progress.release(date);
  }
}

}  // namespace tavrelo::activity
