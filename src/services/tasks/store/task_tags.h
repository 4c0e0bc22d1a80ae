#pragma once

#include <string>
#include <string_view>

#include "services/tasks/store/task_records.h"

namespace tavrelo::tasks {

// The tag list as compact JSON (["work","home"]).
std::string tags_to_json(const Tags& tags);
// The JSON array of texts read back; anything else (trailing characters included) is no tags.
Tags tags_from_json(std::string_view text);

}  // namespace tavrelo::tasks
