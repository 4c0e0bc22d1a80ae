#pragma once

#include <functional>
#include <string>

#include "services/tasks/todoist_records.h"
#include "utils/result.h"
#include "utils/threads/runtime.h"

// The three writes that mirror local changes into Todoist. Each runs detached on `runtime` under
// the retry policy and only logs its failure (a warning under the Todoist log target); `done`, when
// given, gets the outcome once it is over. The database is touched only for the mapping row, with
// the shared connection's lock taken for that one statement.
namespace tavrelo::tasks {

using TodoistWriteDone = std::function<void(const Status&)>;

// Creates the Todoist task and links the local task to it.
void push_todoist_task(runtime::Runtime& runtime, std::string token, PushedTask task,
                       TodoistWriteDone done = {});
// Completes the Todoist task; the link stays.
void close_todoist_task(runtime::Runtime& runtime, std::string token, std::string todoist_id,
                        std::string local_id, TodoistWriteDone done = {});
// Deletes the Todoist task and, once that succeeded, the link.
void delete_todoist_task(runtime::Runtime& runtime, std::string token, std::string todoist_id,
                         std::string local_id, TodoistWriteDone done = {});

}  // namespace tavrelo::tasks
