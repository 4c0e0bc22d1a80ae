#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "utils/json_record.h"
#include "utils/result.h"

namespace tavrelo::tasks {

struct TodoistUser {
  std::int64_t karma = 0;
  std::string karma_trend;
  std::int64_t daily_goal = 0;
  std::int64_t weekly_goal = 0;
};

struct TodoistDayItem {
  std::string date;
  std::int64_t total_completed = 0;
};

struct TodoistWeekItem {
  std::string from;
  std::string to;
  std::int64_t total_completed = 0;
};

struct TodoistStats {
  std::int64_t completed_count = 0;
  std::vector<TodoistDayItem> days_items;
  std::vector<TodoistWeekItem> week_items;
};

// The part of the sync reply that the productivity statistics read.
struct TodoistSyncResponse {
  std::optional<TodoistUser> user;
  std::optional<TodoistStats> stats;
};

inline constexpr std::string_view kNoTodoistToken = "No Todoist token found";

// POSTs a full read of the "user" and "stats" resources to the sync endpoint with the saved token
// (15 s for the whole exchange). Failures: "No Todoist token found", "Failed to fetch Todoist
// stats: " + transport error, "Todoist API error " + status and reason + ": " + body, and
// "JSON parse error: " + decoding error.
Result<TodoistSyncResponse> fetch_todoist_sync_stats();

}  // namespace tavrelo::tasks

namespace tavrelo::json {

template <>
struct RecordTraits<tasks::TodoistUser> {
  using R = tasks::TodoistUser;
  static constexpr std::string_view name = "TodoistUser";
  static auto fields() {
    return std::make_tuple(field("karma", &R::karma), field("karma_trend", &R::karma_trend),
                           field("daily_goal", &R::daily_goal), field("weekly_goal", &R::weekly_goal));
  }
};

template <>
struct RecordTraits<tasks::TodoistDayItem> {
  using R = tasks::TodoistDayItem;
  static constexpr std::string_view name = "TodoistDayItem";
  static auto fields() { return std::make_tuple(field("date", &R::date), field("total_completed", &R::total_completed)); }
};

template <>
struct RecordTraits<tasks::TodoistWeekItem> {
  using R = tasks::TodoistWeekItem;
  static constexpr std::string_view name = "TodoistWeekItem";
  static auto fields() {
    return std::make_tuple(field("from", &R::from), field("to", &R::to), field("total_completed", &R::total_completed));
  }
};

template <>
struct RecordTraits<tasks::TodoistStats> {
  using R = tasks::TodoistStats;
  static constexpr std::string_view name = "TodoistStats";
  static auto fields() {
    return std::make_tuple(field("completed_count", &R::completed_count), field("days_items", &R::days_items),
                           field("week_items", &R::week_items));
  }
};

template <>
struct RecordTraits<tasks::TodoistSyncResponse> {
  using R = tasks::TodoistSyncResponse;
  static constexpr std::string_view name = "TodoistSyncResponse";
  static auto fields() { return std::make_tuple(field("user", &R::user), field("stats", &R::stats)); }
};

}  // namespace tavrelo::json
