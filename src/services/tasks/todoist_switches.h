#pragma once

#include <string_view>

namespace tavrelo::tasks {

// A switch is on only when its stored value is exactly "true"; a missing row, any other value or
// a failed read is off.
bool read_switch_preference(std::string_view key);
bool is_todoist_auto_sync_on_complete();
bool is_todoist_auto_push_new();

}  // namespace tavrelo::tasks
