#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/connection.h"
#include "utils/json_record.h"
#include "utils/result.h"

// Projects with the counts of their tasks, on a connection whose lock the caller holds.
namespace tavrelo::tasks {

struct TodoProject {
  std::string id;
  std::string name;
  std::optional<std::string> description;
  std::optional<std::string> icon;
  std::optional<std::string> color;
  bool is_archived = false;
  std::int64_t sort_order = 0;
  // Non-deleted tasks (subtasks included) of the project by status.
  std::int64_t active_task_count = 0;
  std::int64_t completed_task_count = 0;
  std::string created_at;
};

struct CreateProjectInput {
  std::string name;
  std::optional<std::string> description;
  std::optional<std::string> icon;
  std::optional<std::string> color;
};

// Missing or null fields keep the stored value; nothing can be cleared.
struct UpdateProjectInput {
  std::optional<std::string> name;
  std::optional<std::string> description;
  std::optional<std::string> icon;
  std::optional<std::string> color;
  std::optional<bool> is_archived;
};

// Every project, archived ones included, by position.
Result<std::vector<TodoProject>> list_projects_with_counts(database::Connection& connection);
// "Project not found (<id>): " + the database's text ("Query returned no rows" when there is none).
Result<TodoProject> get_project_with_counts(database::Connection& connection, std::string_view id);

// A new project after every other one.
Result<TodoProject> create_project(database::Connection& connection, const CreateProjectInput& input);
Result<TodoProject> update_project(database::Connection& connection, std::string_view id,
                                   const UpdateProjectInput& input);
// Sets the archived flag; the project keeps its place and its tasks.
Result<TodoProject> archive_project(database::Connection& connection, std::string_view id);

}  // namespace tavrelo::tasks

namespace tavrelo::json {

template <>
struct RecordTraits<tasks::TodoProject> {
  using R = tasks::TodoProject;
  static constexpr std::string_view name = "TodoProject";
  static auto fields() {
    return std::make_tuple(
        field("id", &R::id), field("name", &R::name), field("description", &R::description),
        field("icon", &R::icon), field("color", &R::color), field("isArchived", &R::is_archived),
        field("sortOrder", &R::sort_order), field("activeTaskCount", &R::active_task_count),
        field("completedTaskCount", &R::completed_task_count), field("createdAt", &R::created_at));
  }
};

template <>
struct RecordTraits<tasks::CreateProjectInput> {
  using R = tasks::CreateProjectInput;
  static constexpr std::string_view name = "CreateProjectInput";
  static auto fields() {
    return std::make_tuple(field("name", &R::name), field("description", &R::description),
                           field("icon", &R::icon), field("color", &R::color));
  }
};

template <>
struct RecordTraits<tasks::UpdateProjectInput> {
  using R = tasks::UpdateProjectInput;
  static constexpr std::string_view name = "UpdateProjectInput";
  static auto fields() {
    return std::make_tuple(field("name", &R::name), field("description", &R::description),
                           field("icon", &R::icon), field("color", &R::color),
                           field("isArchived", &R::is_archived));
  }
};

}  // namespace tavrelo::json
