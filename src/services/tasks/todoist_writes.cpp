#include "services/tasks/todoist_writes.h"

#include "services/tasks/store/todoist_task_map.h"
#include "services/tasks/todoist_client.h"
#include "services/tasks/todoist_retry.h"
#include "utils/json_reader.h"
#include "utils/log.h"

namespace tavrelo::tasks {

namespace {

// Logs a failed write under the Todoist target and reports the outcome.
void report(const TodoistWriteDone& done, const Status& outcome, const std::string& warning_prefix) {
  if (!outcome) log::warn(kTodoistLogTarget, warning_prefix + outcome.error_text());
  if (done) done(outcome);
}

// Builds the request; a token that cannot be sent fails like a transport failure.
void start_write(runtime::Runtime& runtime, std::string_view method, const std::string& path,
                 const std::string& token, std::vector<long> success_statuses,
                 std::string network_error_prefix, const std::function<void(http::Request&)>& add_body,
                 TodoistWriteFinished finished) {
  auto request = build_todoist_request(method, path, token);
  if (!request) return finished(Error(network_error_prefix + request.error_text()));
  add_body(*request);
  send_todoist_write(
      runtime, {std::move(request).value(), std::move(success_statuses), std::move(network_error_prefix)},
      std::move(finished));
}

void no_body(http::Request&) {}

Status link_pushed_task(const std::string& local_id, const http::Response& reply) {
  auto created = json::read_text<TodoistTask>(reply.body);
  if (!created) return Error("Failed to parse Todoist task response: " + created.error_text());
  if (Status stored = store_todoist_mapping(local_id, created->id); !stored)
    log::warn(kTodoistLogTarget,
              "[Todoist] Failed to store ID mapping for " + local_id + ": " + stored.error_text());
  return {};
}

}  // namespace

void push_todoist_task(runtime::Runtime& runtime, std::string token, PushedTask task, TodoistWriteDone done) {
  const std::string body = create_task_payload(task).dump();
  const auto add_body = [&body](http::Request& request) {
    request.headers.push_back({"Content-Type", "application/json"});
    request.body = body;
  };
  start_write(runtime, "POST", "/tasks", token, {200, 201}, "Network error creating Todoist task: ", add_body,
              [local_id = task.local_id, done = std::move(done)](Result<http::Response> reply) {
                const Status outcome = reply ? link_pushed_task(local_id, *reply) : Status(reply.error());
                report(done, outcome, "[Todoist] Failed to push new task " + local_id + ": ");
              });
}

void close_todoist_task(runtime::Runtime& runtime, std::string token, std::string todoist_id,
                        std::string local_id, TodoistWriteDone done) {
  start_write(runtime, "POST", "/tasks/" + todoist_path_segment(todoist_id) + "/close", token, {200, 204},
              "Network error completing Todoist task: ", no_body,
              [local_id = std::move(local_id), done = std::move(done)](Result<http::Response> reply) {
                const Status outcome = reply ? Status() : Status(reply.error());
                report(done, outcome, "[Todoist] Failed to complete task " + local_id + ": ");
              });
}

void delete_todoist_task(runtime::Runtime& runtime, std::string token, std::string todoist_id,
                         std::string local_id, TodoistWriteDone done) {
  start_write(runtime, "DELETE", "/tasks/" + todoist_path_segment(todoist_id), token, {200, 204},
              "Network error deleting Todoist task: ", no_body,
              [local_id = std::move(local_id), done = std::move(done)](Result<http::Response> reply) {
                // The link goes only with the remote task; a missing database is not reported.
                if (reply) (void)delete_todoist_mapping(local_id);
                const Status outcome = reply ? Status() : Status(reply.error());
                report(done, outcome, "[Todoist] Failed to delete task " + local_id + ": ");
              });
}

}  // namespace tavrelo::tasks
