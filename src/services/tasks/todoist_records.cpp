#include "services/tasks/todoist_records.h"

#include <algorithm>

namespace tavrelo::tasks {

std::int64_t todoist_priority_of(std::int64_t local_priority) {
  if (local_priority < 1) return 1;
  return 5 - std::min<std::int64_t>(local_priority, 4);
}

std::int64_t local_priority_of(std::int64_t todoist_priority) {
  return 5 - std::clamp<std::int64_t>(todoist_priority, 1, 4);
}

Json create_task_payload(const PushedTask& task) {
  Json payload = Json::object();
  const auto add_text = [&payload](const char* key, const std::optional<std::string>& text) {
    if (text && !text->empty()) payload[key] = *text;
  };
  payload["content"] = task.title;
  add_text("description", task.description);
  add_text("project_id", task.project_id);
  add_text("due_date", task.due_date);
  payload["priority"] = todoist_priority_of(task.priority);
  return payload;
}

}  // namespace tavrelo::tasks
