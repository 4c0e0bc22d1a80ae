#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/tasks/todoist_records.h"
#include "utils/result.h"

// Downloading the user's active Todoist tasks for an import.
namespace tavrelo::tasks {

// Pages stop being requested once more than this many items are held.
inline constexpr std::size_t kTodoistDownloadItemLimit = 20'000;

struct TodoistDownload {
  std::vector<TodoistTask> items;  // in reply order, deleted ones left out
  // False when the download stopped at the item limit or an item could not be read: then the
  // list does not show which Todoist tasks are gone.
  bool complete = true;
};

// POSTs "/sync" page by page, starting from the cursor "*", until a reply says "full_sync", keeps
// the cursor or gives "*". No retries. Failures: "Network error fetching Todoist tasks: " +
// transport text, the status error, "Failed to parse Todoist tasks response: " + JSON error.
Result<TodoistDownload> download_todoist_items(std::string_view token);

// The local recurrence of a Todoist due: none unless recurring; then by its words, in this
// order: "biweekly" (a week and a 2, or "biweek"), "weekly", "monthly", "yearly", else "daily".
std::optional<std::string> todoist_recurrence_from_due(const std::optional<TodoistDue>& due);

}  // namespace tavrelo::tasks
