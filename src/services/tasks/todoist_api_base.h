#pragma once

#include <string>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::tasks {

inline constexpr std::string_view kDefaultTodoistApiBase = "https://api.todoist.com/api/v1";

// The base address every Todoist request is built on. Set once at start-up (a test run points it
// at a fake server); never from a page or a preference.
std::string todoist_api_base();

// Accepts an https address, or http only to a loopback host, and gives it without a trailing
// "/". Failure: "Todoist API base must be an https address (http only to a loopback host)".
Result<std::string> parse_todoist_api_base(std::string_view base);
Status set_todoist_api_base(std::string_view base);

}  // namespace tavrelo::tasks
