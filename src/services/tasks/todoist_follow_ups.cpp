#include "services/tasks/todoist_follow_ups.h"

#include <chrono>

#include "services/tasks/store/todoist_task_map.h"
#include "services/tasks/todoist_switches.h"
#include "services/tasks/todoist_token.h"
#include "services/tasks/todoist_writes.h"
#include "utils/threads/background_work.h"

namespace tavrelo::tasks {

namespace {

constexpr std::chrono::seconds kFollowUpWaitLimit{40};

// Keeps the follow-up counted as running background work until its write is over.
TodoistWriteDone counted_follow_up() {
  return [ticket = runtime::begin_background_work(kFollowUpWaitLimit)](const Status&) {};
}

}  // namespace

void follow_up_created_task(const Task& task) {
  if (!is_todoist_auto_push_new()) return;
  auto token = get_todoist_token();
  if (!token) return;
  PushedTask pushed{task.id, task.title, task.description, task.project_id, task.due_date, task.priority};
  push_todoist_task(runtime::process_runtime(), std::move(*token), std::move(pushed), counted_follow_up());
}

void follow_up_completed_task(std::string_view local_id) {
  if (!is_todoist_auto_sync_on_complete()) return;
  auto token = get_todoist_token();
  if (!token) return;
  auto todoist_id = get_mapped_todoist_id(local_id);
  if (!todoist_id) return;
  close_todoist_task(runtime::process_runtime(), std::move(*token), std::move(*todoist_id),
                     std::string(local_id), counted_follow_up());
}

void follow_up_deleted_task(std::string_view local_id) {
  if (!is_todoist_auto_sync_on_complete() && !is_todoist_auto_push_new()) return;
  auto token = get_todoist_token();
  if (!token) return;
  auto todoist_id = get_mapped_todoist_id(local_id);
  if (!todoist_id) return;
  delete_todoist_task(runtime::process_runtime(), std::move(*token), std::move(*todoist_id),
                      std::string(local_id), counted_follow_up());
}

}  // namespace tavrelo::tasks
