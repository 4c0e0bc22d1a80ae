#pragma once

#include <string_view>
#include <vector>

#include "services/tasks/todoist_records.h"
#include "utils/result.h"

namespace tavrelo::tasks {

// The user's Todoist projects, in one request without retries. The reply may be the list itself
// or an object holding it under "results" (none: no projects). Failures: "Network error fetching
// Todoist projects: " + transport text, the status error, "Failed to parse Todoist projects
// response: " + JSON error, "Failed to deserialize Todoist projects: " + record error.
Result<std::vector<TodoistProject>> fetch_todoist_projects(std::string_view token);

}  // namespace tavrelo::tasks
