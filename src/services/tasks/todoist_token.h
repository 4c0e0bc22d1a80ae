#pragma once

#include <optional>
#include <string>

namespace tavrelo::tasks {

// The saved Todoist API token (preference `todoist_api_token`, kept protected at rest and opened
// here); none when it is missing, empty, unreadable or storage is not open. Never logged.
std::optional<std::string> get_todoist_token();

}  // namespace tavrelo::tasks
