#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "utils/result.h"

// The links between local tasks and Todoist tasks. Each call takes the shared connection's lock
// itself: never call them while holding it.
namespace tavrelo::tasks {

// Links the local task to the Todoist task, replacing any older link of either id.
Status store_todoist_mapping(std::string_view local_id, std::string_view todoist_id);

// The Todoist id of a local task; none when there is no link or it cannot be read.
std::optional<std::string> get_mapped_todoist_id(std::string_view local_id);

// Removes the local task's link (after its Todoist task was deleted).
Status delete_todoist_mapping(std::string_view local_id);

}  // namespace tavrelo::tasks
