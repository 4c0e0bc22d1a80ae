#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "utils/json_field_change.h"
#include "utils/json_record.h"

// The records tasks travel in. Texts a column may hold as NULL are optional.
namespace tavrelo::tasks {

using Tags = std::vector<std::string>;

// A whole row of `todo_tasks`.
struct Task {
  std::string id;
  std::string title;
  std::optional<std::string> description;
  std::string status;
  std::int64_t priority = 0;
  std::optional<std::string> project_id;
  std::optional<std::string> parent_id;
  std::optional<std::string> due_date;
  std::optional<std::string> recurrence;
  Tags tags;
  bool is_deleted = false;
  std::string created_at;
  std::optional<std::string> completed_at;
  std::int64_t sort_order = 0;
};

// The row of every task list; `recurrence` and `completedAt` come last, after the older eleven
// keys, for the pages' recurrence filter and the menu's ordering of completed items.
struct TaskListItem {
  std::string id;
  std::string title;
  std::optional<std::string> description;
  std::int64_t priority = 0;
  std::optional<std::string> due_date;
  std::string status;
  std::optional<std::string> project_id;
  Tags tags;
  std::optional<std::string> parent_id;
  std::int64_t sort_order = 0;
  std::string created_at;
  std::optional<std::string> recurrence;
  std::optional<std::string> completed_at;
};

struct CreateTaskInput {
  std::optional<std::string> id;  // a new id when absent or empty
  std::string title;
  std::optional<std::string> description;
  std::optional<std::int64_t> priority;  // 0 when absent
  std::optional<std::string> project_id;
  std::optional<std::string> parent_id;
  std::optional<std::string> due_date;
  std::optional<std::string> recurrence;
  std::optional<Tags> tags;
};

// A partial change. Optional fields keep the stored value when missing or null; the three
// FieldChange fields can also clear it with null. Status, parent and times never change here.
struct UpdateTaskInput {
  std::optional<std::string> title;
  std::optional<std::string> description;
  std::optional<std::int64_t> priority;
  json::FieldChange<std::string> project_id;
  json::FieldChange<std::string> due_date;
  json::FieldChange<std::string> recurrence;
  std::optional<Tags> tags;
  std::optional<std::int64_t> sort_order;
};

}  // namespace tavrelo::tasks

namespace tavrelo::json {

template <>
struct RecordTraits<tasks::Task> {
  using R = tasks::Task;
  static constexpr std::string_view name = "Task";
  static auto fields() {
    return std::make_tuple(
        field("id", &R::id), field("title", &R::title), field("description", &R::description),
        field("status", &R::status), field("priority", &R::priority), field("projectId", &R::project_id),
        field("parentId", &R::parent_id), field("dueDate", &R::due_date), field("recurrence", &R::recurrence),
        field("tags", &R::tags), field("isDeleted", &R::is_deleted), field("createdAt", &R::created_at),
        field("completedAt", &R::completed_at), field("sortOrder", &R::sort_order));
  }
};

template <>
struct RecordTraits<tasks::TaskListItem> {
  using R = tasks::TaskListItem;
  static constexpr std::string_view name = "TaskListItem";
  static auto fields() {
    return std::make_tuple(
        field("id", &R::id), field("title", &R::title), field("description", &R::description),
        field("priority", &R::priority), field("dueDate", &R::due_date), field("status", &R::status),
        field("projectId", &R::project_id), field("tags", &R::tags), field("parentId", &R::parent_id),
        field("sortOrder", &R::sort_order), field("createdAt", &R::created_at),
        field("recurrence", &R::recurrence), field("completedAt", &R::completed_at));
  }
};

template <>
struct RecordTraits<tasks::CreateTaskInput> {
  using R = tasks::CreateTaskInput;
  static constexpr std::string_view name = "CreateTaskInput";
  static auto fields() {
    return std::make_tuple(
        field("id", &R::id), field("title", &R::title), field("description", &R::description),
        field("priority", &R::priority), field("projectId", &R::project_id), field("parentId", &R::parent_id),
        field("dueDate", &R::due_date), field("recurrence", &R::recurrence), field("tags", &R::tags));
  }
};

template <>
struct RecordTraits<tasks::UpdateTaskInput> {
  using R = tasks::UpdateTaskInput;
  static constexpr std::string_view name = "UpdateTaskInput";
  static auto fields() {
    return std::make_tuple(field("title", &R::title), field("description", &R::description),
                           field("priority", &R::priority), defaulted_field("projectId", &R::project_id),
                           defaulted_field("dueDate", &R::due_date),
                           defaulted_field("recurrence", &R::recurrence), field("tags", &R::tags),
                           field("sortOrder", &R::sort_order));
  }
};

}  // namespace tavrelo::json
