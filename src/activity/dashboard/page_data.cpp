#include "activity/dashboard/page_data.h"

#include <algorithm>

#include "activity/dashboard/day_window.h"
#include "activity/dashboard/input_density.h"
#include "activity/dashboard/journal_view.h"
#include "activity/dashboard/top_contexts.h"
#include "activity/store/activity_readers.h"
#include "utils/rfc3339.h"

namespace tavrelo::activity {
namespace {

constexpr std::int64_t kRecentEventLimit = 5000;
constexpr std::int64_t kRecentSessionLimit = 500;
constexpr std::uint32_t kDeepWorkInputEvents = 51;
constexpr std::uint32_t kDeepWorkSwitchLimit = 3;

struct DayRecords {
  std::vector<RawActivityEvent> events;  // newest first
  std::vector<DerivedSession> sessions;
};

Result<DayRecords> read_records(database::Connection& connection, const std::optional<DayWindow>& window) {
  DayRecords records;
  if (window) {
    TAVRELO_ASSIGN_OR_RETURN(records.events, list_raw_events_between(connection, window->start, window->end));
    TAVRELO_ASSIGN_OR_RETURN(records.sessions, list_sessions_ending_since(connection, window->start));
    // A session that began before the day counts for it; one that began after it does not.
    std::erase_if(records.sessions,
                  [&](const DerivedSession& session) { return session.session_start >= window->end; });
  } else {
    TAVRELO_ASSIGN_OR_RETURN(records.events, list_recent_raw_events(connection, kRecentEventLimit));
    TAVRELO_ASSIGN_OR_RETURN(records.sessions, list_recent_sessions(connection, kRecentSessionLimit));
  }
  return records;
}

std::uint32_t switches_of(const DerivedSession& session) {
  return static_cast<std::uint32_t>(session.context_switch_count);
}

bool counts_as_deep_work(std::uint32_t input_events, Clock::WallTime start,
                         const std::vector<DerivedSession>& sessions) {
  if (input_events < kDeepWorkInputEvents) return false;
  std::uint64_t switches = 0;
  for (const DerivedSession& session : sessions) {
    if (session.session_start <= start && start <= session.session_end) switches += switches_of(session);
  }
  return switches < kDeepWorkSwitchLimit;
}

DashboardData dashboard_of(const DayRecords& records, const ExclusionRules& rules) {
  DashboardData dashboard;
  for (const DerivedSession& session : records.sessions)
    dashboard.context_switch_count += switches_of(session);
  ContextCounter contexts(rules);
  for (const RawActivityEvent& event : records.events) {
    contexts.count(event);
    if (event.event_type != "input_density" || !event.event_value) continue;
    const InputDensity density = parse_input_density(*event.event_value);
    dashboard.input_density_timeline.push_back(InputDensityPoint{
        .timestamp = format_rfc3339(event.timestamp_start),
        .input_events = density.input_events,
        .duration_seconds = density.duration_seconds,
        .is_deep_work = counts_as_deep_work(density.input_events, event.timestamp_start, records.sessions),
    });
  }
  std::reverse(dashboard.input_density_timeline.begin(), dashboard.input_density_timeline.end());
  dashboard.top_contexts = contexts.top();
  return dashboard;
}

}  // namespace

Result<PageReading> read_activity_page(database::Connection& connection, std::optional<dates::Date> day,
                                       dates::Date today_utc) {
  // A day whose local midnight is skipped or repeated still names the page and its journal.
  const std::optional<DayWindow> window = day ? local_day_window(*day) : std::nullopt;
  TAVRELO_ASSIGN_OR_RETURN(const DayRecords records, read_records(connection, window));
  const ExclusionRules rules = read_exclusion_rules(connection);

  PageReading reading;
  reading.found_activity = !records.events.empty() || !records.sessions.empty();
  reading.page.dashboard = dashboard_of(records, rules);
  JournalReading journal =
      read_page_journal(connection, dates::format_iso_date(day.value_or(today_utc)), day.has_value());
  reading.page.journal = std::move(journal.journal);
  reading.page.evidence = std::move(journal.evidence);
  return reading;
}

ActivityPageData empty_activity_page(dates::Date today_utc) {
  ActivityPageData page;
  page.journal.date = dates::format_iso_date(today_utc);
  page.journal.truth_score = 0;
  page.journal.dominant_state = "unknown";
  return page;
}

DaySummary summarize_day(const DashboardData& dashboard) {
  DaySummary summary;
  summary.context_switches = dashboard.context_switch_count;
  for (const InputDensityPoint& point : dashboard.input_density_timeline) {
    summary.input_events += point.input_events;
    summary.duration_seconds += point.duration_seconds;
    if (point.is_deep_work) summary.deep_work_seconds += point.duration_seconds;
  }
  return summary;
}

}  // namespace tavrelo::activity
