#include "services/tasks/todoist_sync.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "services/tasks/store/completion.h"
#include "services/tasks/store/task_store.h"
#include "services/tasks/store/todoist_task_map.h"
#include "services/tasks/task_service.h"
#include "services/tasks/todoist_sync_download.h"
#include "services/tasks/todoist_token.h"
#include "snippets/snippet_hooks.h"
#include "utils/rfc3339.h"
#include "utils/threads/background_work.h"

namespace tavrelo::tasks {

namespace {

using database::Connection;
using namespace std::chrono_literals;

constexpr std::chrono::seconds kSyncWaitLimit{120};
constexpr Clock::Duration kPause = 50ms;
constexpr std::size_t kItemsBetweenPauses = 10;

std::atomic<bool> sync_running{false};

// Marks the one run allowed at a time; the mark goes with the run.
class RunningMark {
 public:
  static std::optional<RunningMark> take() {
    bool expected = false;
    if (!sync_running.compare_exchange_strong(expected, true)) return std::nullopt;
    return RunningMark();
  }
  RunningMark(RunningMark&& other) noexcept : held_(std::exchange(other.held_, false)) {}
  RunningMark& operator=(RunningMark&&) = delete;
  ~RunningMark() {
    if (held_) sync_running.store(false);
  }

 private:
  RunningMark() = default;
  bool held_ = true;
};

Json progress_payload(std::size_t current, std::size_t total) {
  const double percentage =
      total == 0 ? 100.0 : 100.0 * static_cast<double>(current) / static_cast<double>(total);
  return Json{{"current", current}, {"total", total}, {"percentage", percentage}};
}

std::optional<std::string> due_date_of(const TodoistTask& item) {
  if (!item.due) return std::nullopt;
  return item.due->date ? item.due->date : item.due->datetime;
}

CreateTaskInput new_task_from(const TodoistTask& item) {
  CreateTaskInput input;
  input.title = item.content;
  input.description = item.description;
  input.priority = local_priority_of(item.priority);
  input.due_date = due_date_of(item);
  input.recurrence = todoist_recurrence_from_due(item.due);
  input.tags = item.labels.value_or(Tags{});
  return input;
}

template <typename T>
json::FieldChange<T> set_or_clear(std::optional<T> value) {
  return value ? json::FieldChange<T>::set(std::move(*value)) : json::FieldChange<T>::clear();
}

UpdateTaskInput refresh_from(const TodoistTask& item) {
  UpdateTaskInput input;
  input.title = item.content;
  input.description = item.description;
  input.priority = local_priority_of(item.priority);
  input.due_date = set_or_clear(due_date_of(item));
  input.recurrence = set_or_clear(todoist_recurrence_from_due(item.due));
  input.tags = item.labels;
  return input;
}

// One run's working state, shared by the tasks it goes through; dropped when the last one ends.
class SyncRun : public std::enable_shared_from_this<SyncRun> {
 public:
  SyncRun(runtime::Runtime& runtime, std::string token, RunningMark mark)
      : runtime_(runtime), token_(std::move(token)), mark_(std::move(mark)) {}

  void start() {
    services::emit_all(kSyncStartedEvent, Json(nullptr));
    runtime_.spawn_blocking([self = shared_from_this()](const runtime::AbortHandle&) { self->download(); });
  }

 private:
  void download() {
    auto download = download_todoist_items(token_);
    token_.clear();
    if (!download) return services::emit_all(kSyncErrorEvent, Json(download.error_text()));
    items_ = std::move(download->items);
    complete_download_ = download->complete;
    // A map that cannot be loaded leaves every item new.
    auto links = database::shared_connection().with_connection(load_todoist_task_map);
    if (links) unseen_ = std::move(*links);
    apply_from(0);
  }

  // Applies the items from `first` on, pausing after every tenth one so that other work gets
  // the connection.
  void apply_from(std::size_t first) {
    for (std::size_t i = first; i < items_.size(); ++i) {
      services::emit_all(kSyncProgressEvent, progress_payload(i, items_.size()));
      apply(items_[i]);
      if (i % kItemsBetweenPauses == 0) {
        runtime_.delay(kPause, [self = shared_from_this(), next = i + 1](const runtime::AbortHandle&) {
          self->runtime_.spawn_blocking(
              [self, next](const runtime::AbortHandle&) { self->apply_from(next); });
        });
        return;
      }
    }
    finish();
  }

  void apply(const TodoistTask& item) {
    const auto linked = unseen_.extract(item.id);
    if (linked) {
      (void)database::shared_connection().with_connection([&](Connection& connection) {
        return update_task(connection, linked.mapped(), refresh_from(item));
      });
      return;
    }
    auto created = database::shared_connection().with_connection(
        [&](Connection& connection) { return insert_task(connection, new_task_from(item)); });
    if (!created) return;
    (void)store_todoist_mapping(created->id, item.id);
    ++created_count_;
  }

  // Completes and unlinks the linked tasks Todoist no longer lists, in one transaction that keeps
  // what was done before a failure. Skipped when the download cannot tell which ones are gone.
  void complete_unseen() {
    if (!complete_download_ || unseen_.empty()) return;
    (void)database::shared_connection().with_connection([this](Connection& connection) -> Status {
      TAVRELO_TRY(connection.execute("BEGIN DEFERRED"));
      for (const auto& [todoist_id, local_id] : unseen_) {
        if (!complete_task_in_db(connection, local_id, false)) break;
        if (!delete_todoist_mapping(connection, local_id)) break;
      }
      Status committed = connection.execute("COMMIT");
      if (!committed) (void)connection.execute("ROLLBACK");
      return committed;
    });
  }

  void finish() {
    complete_unseen();
    services::emit_all(kSyncProgressEvent, progress_payload(items_.size(), items_.size()));
    (void)database::write_preference(kLastSyncedAtKey,
                                     format_rfc3339(process_clock().now(), SecondFraction::Micros));
    services::emit_all(kSyncCompleteEvent, Json(created_count_));
    announce_tasks_changed();
  }

  runtime::Runtime& runtime_;
  std::string token_;
  RunningMark mark_;
  runtime::BackgroundTicket ticket_ = runtime::begin_background_work(kSyncWaitLimit);
  std::vector<TodoistTask> items_;
  bool complete_download_ = true;
  TodoistTaskMap unseen_;
  std::int64_t created_count_ = 0;
};

}  // namespace

Status start_todoist_sync(runtime::Runtime& runtime) {
  auto token = get_todoist_token();
  if (!token) return Error(std::string(kNoTodoistTokenConfigured));
  auto mark = RunningMark::take();
  if (!mark) return {};
  std::make_shared<SyncRun>(runtime, std::move(*token), std::move(*mark))->start();
  return {};
}

}  // namespace tavrelo::tasks
