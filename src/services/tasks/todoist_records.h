#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "utils/json.h"
#include "utils/json_record.h"

// The records exchanged with the Todoist API (snake_case keys; unlisted keys are ignored).
namespace tavrelo::tasks {

struct TodoistDue {
  std::optional<std::string> date;
  std::optional<std::string> datetime;
  std::optional<std::string> string;  // as the user typed it in Todoist
  std::optional<bool> is_recurring;
};

struct TodoistTask {
  std::string id;
  std::string content;
  std::optional<std::string> description;
  std::optional<std::string> project_id;
  std::int64_t priority = 0;
  std::optional<TodoistDue> due;
  std::optional<bool> is_completed;
  std::optional<std::string> created_at;
  std::optional<std::vector<std::string>> labels;
};

// Also what the pages get, `color` null when absent.
struct TodoistProject {
  std::string id;
  std::string name;
  std::optional<std::string> color;
};

// What a push sends of a local task; its texts go as stored.
struct PushedTask {
  std::string local_id;
  std::string title;
  std::optional<std::string> description;
  std::optional<std::string> project_id;
  std::optional<std::string> due_date;
  std::int64_t priority = 0;
};

// Todoist counts priorities the other way round (4 is urgent). A local priority below 1 means
// none was given and goes as Todoist's lowest, 1; above 4 counts as 4.
std::int64_t todoist_priority_of(std::int64_t local_priority);
// The local priority of a Todoist one: 5 − clamp(priority, 1, 4).
std::int64_t local_priority_of(std::int64_t todoist_priority);

// The body of a push, keys in the order content, description, project_id, due_date, priority;
// the three optional texts only when present and not empty (an empty project or date would be
// refused by Todoist).
Json create_task_payload(const PushedTask& task);

}  // namespace tavrelo::tasks

namespace tavrelo::json {

template <>
struct RecordTraits<tasks::TodoistDue> {
  using R = tasks::TodoistDue;
  static constexpr std::string_view name = "TodoistDue";
  static auto fields() {
    return std::make_tuple(field("date", &R::date), field("datetime", &R::datetime),
                           field("string", &R::string), field("is_recurring", &R::is_recurring));
  }
};

template <>
struct RecordTraits<tasks::TodoistTask> {
  using R = tasks::TodoistTask;
  static constexpr std::string_view name = "TodoistTask";
  static auto fields() {
    return std::make_tuple(field("id", &R::id), field("content", &R::content),
                           field("description", &R::description), field("project_id", &R::project_id),
                           field("priority", &R::priority), field("due", &R::due),
                           field("is_completed", &R::is_completed), field("created_at", &R::created_at),
                           field("labels", &R::labels));
  }
};

template <>
struct RecordTraits<tasks::TodoistProject> {
  using R = tasks::TodoistProject;
  static constexpr std::string_view name = "TodoistProject";
  static auto fields() {
    return std::make_tuple(field("id", &R::id), field("name", &R::name), field("color", &R::color));
  }
};

}  // namespace tavrelo::json
