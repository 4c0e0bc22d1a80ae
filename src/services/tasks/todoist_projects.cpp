#include "services/tasks/todoist_projects.h"

#include "services/tasks/todoist_client.h"
#include "utils/json_reader.h"

namespace tavrelo::tasks {

Result<std::vector<TodoistProject>> fetch_todoist_projects(std::string_view token) {
  constexpr std::string_view kNetworkError = "Network error fetching Todoist projects: ";
  auto request = build_todoist_request("GET", "/projects", token);
  if (!request) return Error(std::string(kNetworkError) + request.error_text());
  auto reply = http::send(*request);
  if (!reply) return Error(std::string(kNetworkError) + reply.error_text());
  if (reply->status != 200) return Error(todoist_status_error(reply->status, reply->body));

  auto body = json::parse(reply->body);
  if (!body) return Error("Failed to parse Todoist projects response: " + body.error_text());
  const Json* list = &*body;
  if (!body->is_array()) {
    const auto results = body->is_object() ? body->find("results") : body->end();
    if (!body->is_object() || results == body->end()) return std::vector<TodoistProject>{};
    list = &*results;
  }
  auto projects = json::read_value<std::vector<TodoistProject>>(*list);
  if (!projects) return Error("Failed to deserialize Todoist projects: " + projects.error_text());
  return projects;
}

}  // namespace tavrelo::tasks
