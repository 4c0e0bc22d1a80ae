#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "activity/model/activity_records.h"
#include "database/connection.h"
#include "utils/rfc3339.h"

// Rows written into an activity database the way the capture, the worker and the journal write
// them, for the readers under test.
namespace tavrelo::activity::tests {

inline Clock::WallTime at(const char* rfc3339) {
  return parse_rfc3339(rfc3339).value();
}

inline void insert_event(database::Connection& connection, const RawActivityEvent& event) {
  auto insert = connection.prepare(
      "INSERT INTO raw_events (timestamp_start, timestamp_end, app_name, window_title, tab_title, "
      "browser_domain, "
      "active_file_title, event_type, event_value, privacy_level, created_at) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
  ASSERT_TRUE(insert.ok()) << insert.error_text();
  ASSERT_TRUE(insert->bind_text(1, format_rfc3339(event.timestamp_start)).ok());
  ASSERT_TRUE(insert->bind_text(2, format_rfc3339(event.timestamp_end)).ok());
  ASSERT_TRUE(insert->bind_text(3, event.app_name).ok());
  ASSERT_TRUE(insert->bind_optional_text(4, event.window_title).ok());
  ASSERT_TRUE(insert->bind_optional_text(5, event.tab_title).ok());
  ASSERT_TRUE(insert->bind_optional_text(6, event.browser_domain).ok());
  ASSERT_TRUE(insert->bind_optional_text(7, event.active_file_title).ok());
  ASSERT_TRUE(insert->bind_text(8, event.event_type).ok());
  ASSERT_TRUE(insert->bind_optional_text(9, event.event_value).ok());
  ASSERT_TRUE(insert->bind_text(10, "safe").ok());
  ASSERT_TRUE(insert->bind_text(11, format_rfc3339(event.created_at)).ok());
  ASSERT_TRUE(insert->run().ok()) << connection.error_text();
}

// An event sampled at `time` (start, end and creation alike).
inline RawActivityEvent sample(const char* time, std::string app, std::string type = "active_window",
                               std::optional<std::string> value = std::nullopt) {
  RawActivityEvent event;
  event.timestamp_start = event.timestamp_end = event.created_at = at(time);
  event.app_name = std::move(app);
  event.event_type = std::move(type);
  event.event_value = std::move(value);
  return event;
}

inline void insert_session(database::Connection& connection, const std::string& id, const char* start,
                           const char* end, int context_switches) {
  auto insert = connection.prepare(
      "INSERT INTO derived_sessions (id, session_start, session_end, focus_session_type, "
      "context_switch_count) "
      "VALUES (?1, ?2, ?3, 'deep_work', ?4)");
  ASSERT_TRUE(insert.ok()) << insert.error_text();
  ASSERT_TRUE(insert->bind_text(1, id).ok());
  ASSERT_TRUE(insert->bind_text(2, format_rfc3339(at(start))).ok());
  ASSERT_TRUE(insert->bind_text(3, format_rfc3339(at(end))).ok());
  ASSERT_TRUE(insert->bind_int64(4, context_switches).ok());
  ASSERT_TRUE(insert->run().ok()) << connection.error_text();
}

inline void insert_journal(database::Connection& connection, const std::string& id, const std::string& date,
                           const std::string& journal_json, const char* created_at) {
  auto insert = connection.prepare(
      "INSERT INTO journals (id, date, truth_score, dominant_state, journal_json, rendered_markdown, "
      "created_at, "
      "updated_at) VALUES (?1, ?2, 0, 'light_work', ?3, '', ?4, ?4)");
  ASSERT_TRUE(insert.ok()) << insert.error_text();
  ASSERT_TRUE(insert->bind_text(1, id).ok());
  ASSERT_TRUE(insert->bind_text(2, date).ok());
  ASSERT_TRUE(insert->bind_text(3, journal_json).ok());
  ASSERT_TRUE(insert->bind_text(4, format_rfc3339(at(created_at))).ok());
  ASSERT_TRUE(insert->run().ok()) << connection.error_text();
}

}  // namespace tavrelo::activity::tests
