#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "database/connection.h"
#include "utils/clock.h"
#include "utils/result.h"

// What the activity dashboard keeps besides the recordings: hidden contexts, pins and notification
// rules. Every function works on a connection of the caller's own; a failing statement answers the
// database's message.
namespace tavrelo::activity {

struct ActivityNotificationRule {
  std::string id;
  std::string rule_type;
  std::uint32_t threshold = 0;
  bool enabled = true;
  std::string created_at;  // RFC 3339, UTC written +00:00
};

struct PinnedContext {
  std::string id;
  std::string kind;
  std::string label;
  std::uint32_t cumulative_count = 0;
  std::string pinned_at;  // RFC 3339, UTC written +00:00
};

// Deletes what was recorded of one context ("domain", "app" or "application", "file_title",
// "project_tag"; any other kind, compared exactly, deletes nothing) and appends an exclusion rule
// with the kind as given. A failed deletion appends no rule.
Status hide_and_delete_context(database::Connection& connection, std::string_view kind,
                               std::string_view label, Clock::WallTime now);

// Empties the recorded activity (raw events, sessions, journals and their evidence, privacy
// actions, the screenshot queue); rules, pins, exclusions, baselines, corrections and the health row
// stay. Statement by statement: the first failure stops it and what went before stays done.
Status clear_recorded_activity(database::Connection& connection);

// Removes the activity screenshots and their previews ("<sha-256>.jpg", "<sha-256>.thumb.jpg") from
// `screenshots_folder`; other files are left alone. Returns how many files went.
std::size_t delete_screenshot_files(const std::filesystem::path& screenshots_folder);

// Stores a new rule under a fresh id and returns the id.
Result<std::string> add_notification_rule(database::Connection& connection, std::string_view rule_type,
                                          std::uint32_t threshold, bool enabled, Clock::WallTime now);
// Oldest first. A stored time that is no RFC 3339 time fails the whole list.
Result<std::vector<ActivityNotificationRule>> list_notification_rules(database::Connection& connection);
// An unknown id is no error.
Status delete_notification_rule(database::Connection& connection, std::string_view id);

// Pinning a pinned pair changes nothing: the first pin keeps its id and time.
Status pin_context(database::Connection& connection, std::string_view kind, std::string_view label,
                   Clock::WallTime now);
// A pair that is not pinned is no error.
Status unpin_context(database::Connection& connection, std::string_view kind, std::string_view label);
// Oldest first; a stored time that is no RFC 3339 time is shown as `now`.
Result<std::vector<PinnedContext>> list_pinned_contexts(database::Connection& connection,
                                                        Clock::WallTime now);

}  // namespace tavrelo::activity
