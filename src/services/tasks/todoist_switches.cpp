#include "services/tasks/todoist_switches.h"

#include "database/preference_store.h"

namespace tavrelo::tasks {

bool read_switch_preference(std::string_view key) {
  return database::preference_or_none(key) == "true";
}

bool is_todoist_auto_sync_on_complete() {
  return read_switch_preference("todoist_auto_sync_on_complete");
}

bool is_todoist_auto_push_new() {
  return read_switch_preference("todoist_auto_push_new");
}

}  // namespace tavrelo::tasks
