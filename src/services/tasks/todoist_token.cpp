#include "services/tasks/todoist_token.h"

#include "database/preference_store.h"

namespace tavrelo::tasks {

std::optional<std::string> get_todoist_token() {
  auto token = database::preference_or_none("todoist_api_token");
  if (!token || token->empty()) return std::nullopt;
  return token;
}

}  // namespace tavrelo::tasks
