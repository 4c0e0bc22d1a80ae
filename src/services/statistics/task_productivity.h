#pragma once

#include <optional>
#include <string>

#include "services/statistics/task_statistics.h"
#include "services/tasks/todoist_productivity.h"
#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo::statistics {

inline constexpr std::string_view kStatsCommandsLogTarget = "tavrelo_lib::commands::stats_cmds";

// The figures of the tasks view: the local ones, replaced by the connected Todoist account's
// when a token is saved and its reply reads (streaks still counted locally against Todoist's
// daily goal). A Todoist failure is logged and falls back to the local figures.
Result<TaskProductivityStats> task_productivity_stats(const std::optional<std::string>& range);

// The record built from a Todoist reply, streaks 0; "today" is the local date of `now`.
TaskProductivityStats productivity_from_todoist(const tasks::TodoistSyncResponse& reply, Clock::WallTime now);

}  // namespace tavrelo::statistics
