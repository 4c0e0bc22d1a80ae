#include <algorithm>

#include "activity/journal/git_context.h"
#include "activity/journal/user_corrections.h"
#include "activity/screenshots/pending_screenshots.h"
#include "activity/store/activity_database.h"
#include "activity/store/activity_readers.h"
#include "activity/store/runtime_health.h"
#include "activity/worker/activity_worker.h"
#include "activity/worker/focus_session.h"
#include "activity/worker/reflection_storage.h"
#include "activity/worker/worker_records.h"

namespace tavrelo::activity {
namespace {

constexpr std::int64_t kScreenshotsPerTick = 5;
constexpr std::int64_t kPromptEvents = 20;
constexpr std::int64_t kSessionEvents = 200;

// What the first connection of a tick found.
struct TickReads {
  bool idle = false;
  ReflectionInputs reflection;
};

Result<std::vector<RawActivityEvent>> oldest_first_recent_events(database::Connection& connection,
                                                                 std::int64_t limit) {
  TAVRELO_ASSIGN_OR_RETURN(auto events, list_recent_raw_events(connection, limit));
  std::reverse(events.begin(), events.end());
  return events;
}

std::string newest_topic(database::Connection& connection) {
  const auto sessions = list_recent_sessions(connection, 1);
  if (!sessions || sessions->empty()) return {};
  return sessions->front().topic_cluster.value_or("");
}

Result<TickReads> sample_and_read(database::Connection& connection, CaptureState& state,
                                  const WorkerServices& services, const std::filesystem::path& data_dir,
                                  const ScreenshotFiles& screenshots) {
  TAVRELO_ASSIGN_OR_RETURN(
      const CaptureOutcome outcome,
      capture_activity_sample(state, connection,
                              {*services.platform, *services.clock, data_dir, screenshots}));
  TAVRELO_TRY(expire_pending_screenshots(connection, screenshots, services.clock->now()));
  TickReads reads;
  reads.idle = outcome.idle;
  TAVRELO_ASSIGN_OR_RETURN(reads.reflection.pending,
                           list_pending_queue_items(connection, kScreenshotsPerTick));
  TAVRELO_ASSIGN_OR_RETURN(const auto events, oldest_first_recent_events(connection, kPromptEvents));
  reads.reflection.events_json = raw_events_json(events);
  reads.reflection.corrections_block = corrections_block(connection);
  reads.reflection.topic = newest_topic(connection);
  return reads;
}

Status record_processed_screenshots(database::Connection& connection,
                                    const std::vector<ProcessingQueueEntry>& pending, Clock::WallTime now) {
  TAVRELO_ASSIGN_OR_RETURN(const auto events, oldest_first_recent_events(connection, kSessionEvents));
  if (!events.empty()) TAVRELO_TRY(insert_derived_session(connection, derive_focus_session(events)));
  TAVRELO_TRY(mark_screenshots_processed(connection, pending, now));
  return record_runtime_health(connection, "running", std::nullopt, now);
}

Status start_backfill(database::Connection& connection, const ActivityKey& key,
                      const WorkerServices& services, const std::filesystem::path& db_path,
                      Clock::WallTime now) {
  TAVRELO_ASSIGN_OR_RETURN(const auto selected,
                           select_backfill_dates(connection, now, *services.days_in_progress));
  if (selected.empty() || !services.generate_journal_for_date || services.runtime == nullptr) return {};
  auto dates = services.days_in_progress->claim(selected);
  if (dates.empty()) return {};
  auto task_key = std::make_shared<ActivityKey>(std::vector<std::uint8_t>(key.bytes()));
  services.runtime->spawn_blocking([db_path, task_key, dates = std::move(dates),
                                    generate = services.generate_journal_for_date,
                                    in_progress = services.days_in_progress](const runtime::AbortHandle&) {
    backfill_missing_journals(db_path, *task_key, dates, generate, *in_progress);
  });
  return {};
}

}  // namespace

Result<bool> activity_worker_tick(const ActivityKey& key, CaptureState& state,
                                  const WorkerServices& services) {
  const std::filesystem::path data_dir = services.data_dir();
  TAVRELO_ASSIGN_OR_RETURN(const auto db_path, activity_db_path(data_dir));
  const ScreenshotFiles screenshots(data_dir, key);
  TickReads reads;
  {
    TAVRELO_ASSIGN_OR_RETURN(auto db, open_activity_db(db_path, key));
    TAVRELO_ASSIGN_OR_RETURN(reads, sample_and_read(db.connection(), state, services, data_dir, screenshots));
    // Nothing for the model: the rest of the tick needs no second connection.
    if (reads.reflection.pending.empty()) {
      TAVRELO_TRY(start_backfill(db.connection(), key, services, db_path, services.clock->now()));
      return reads.idle;
    }
  }  // No connection is held while the model is asked.

  const auto& pending = reads.reflection.pending;
  reads.reflection.git_block = git_context_block(services.working_directory());
  const std::optional<TaggedJournal> journal =
      reflect_on_screenshots(reads.reflection, services.reflection_settings(), screenshots, *services.clock);

  TAVRELO_ASSIGN_OR_RETURN(auto db, open_activity_db(db_path, key));
  const Clock::WallTime now = services.clock->now();
  TAVRELO_TRY(record_processed_screenshots(db.connection(), pending, now));
  // A journal that cannot be stored is lost quietly; the screenshots are processed regardless.
  if (journal) (void)store_reflection_journal(db.connection(), *journal, now);
  TAVRELO_TRY(start_backfill(db.connection(), key, services, db_path, now));
  return reads.idle;
}

}  // namespace tavrelo::activity
