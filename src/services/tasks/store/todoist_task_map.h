#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/connection.h"
#include "utils/result.h"

// The links between local tasks and Todoist tasks. The calls without a connection take the shared
// connection's lock themselves: never call them while holding it.
namespace tavrelo::tasks {

// Todoist id to local id.
using TodoistTaskMap = std::map<std::string, std::string, std::less<>>;

// Links the local task to the Todoist task, replacing any older link of either id.
Status store_todoist_mapping(std::string_view local_id, std::string_view todoist_id);

// The Todoist id of a local task; none when there is no link or it cannot be read.
std::optional<std::string> get_mapped_todoist_id(std::string_view local_id);

// Removes the local task's link (after its Todoist task was deleted).
Status delete_todoist_mapping(std::string_view local_id);
Status delete_todoist_mapping(database::Connection& connection, std::string_view local_id);

// Every link; a row whose ids are not texts is left out.
Result<TodoistTaskMap> load_todoist_task_map(database::Connection& connection);

// The linked local ids in the order the table gives them; the first unreadable row fails.
Result<std::vector<std::string>> list_mapped_local_ids(database::Connection& connection);

}  // namespace tavrelo::tasks
