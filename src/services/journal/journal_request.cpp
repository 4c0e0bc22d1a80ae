#include "services/journal/journal_request.h"

#include "activity/journal/git_context.h"
#include "activity/journal/user_corrections.h"
#include "activity/store/activity_database.h"
#include "activity/store/activity_readers.h"
#include "database/shared_connection.h"
#include "ollama/preferences.h"
#include "services/journal/journal_day_events.h"
#include "services/journal/journal_event_lines.h"
#include "services/journal/journal_prompts.h"
#include "services/journal/journal_screenshots.h"
#include "services/journal/journal_sessions.h"
#include "services/statistics/day_metrics.h"

namespace tavrelo::journal {
namespace {

// What the activity database holds for the day, read on one connection that closes before any
// model is asked.
struct DayRecords {
  std::vector<std::string> event_lines;
  std::string corrections;
  std::vector<activity::DerivedSession> sessions;
  std::vector<std::string> images;
};

// The folder the activity folder lies in, where the screenshots folder lies too.
std::filesystem::path data_dir_of(const std::filesystem::path& db_path) {
  return db_path.parent_path().parent_path();
}

Result<DayRecords> read_day_records(const activity::ActivityKey& key, const std::filesystem::path& db_path,
                                    const JournalDay& day) {
  TAVRELO_ASSIGN_OR_RETURN(auto database, activity::open_activity_db(db_path, key));
  auto& connection = database.connection();
  DayRecords records;
  records.event_lines = read_day_event_lines(connection, day.start, day.end);
  records.corrections = activity::corrections_block(connection);
  records.sessions = activity::list_sessions_ending_since(connection, day.start)
                         .value_or(std::vector<activity::DerivedSession>{});
  const activity::ScreenshotFiles files(data_dir_of(db_path), key);
  records.images = journal_screenshot_images(connection, files, day.start, day.end);
  return records;
}

std::string metrics_block(const JournalDay& day) {
  auto block = database::shared_connection().with_connection([&](database::Connection& connection) {
    return Result<std::string>(statistics::render_day_metrics_block(
        statistics::collect_day_metrics(connection, day.text, day.start, day.end)));
  });
  return block.value_or(std::string{});
}

}  // namespace

Result<JournalRequest> gather_journal_request(const activity::ActivityKey& key,
                                              const std::filesystem::path& db_path, const JournalDay& day,
                                              const SliceSummarizer& summarize) {
  const std::string language = ollama::read_optional_preference("journal_language").value_or("English");
  TAVRELO_ASSIGN_OR_RETURN(DayRecords records, read_day_records(key, db_path, day));
  const std::string events_text = journal_events_text(records.event_lines, summarize);
  const std::string git = activity::git_context_block(activity::process_working_directory());
  const std::string metrics = metrics_block(day);
  const std::string tone = ollama::read_optional_preference("journal_tone").value_or("Casual");

  JournalRequest request;
  request.system_prompt = fill_prompt(JournalPrompt::JournalSystem, {tone, language, language});
  request.user_prompt =
      fill_prompt(JournalPrompt::JournalUser, {records.corrections, events_text, metrics,
                                               clustering_block(records.sessions), git, day.text, day.text});
  request.images = std::move(records.images);
  request.dominant_state = dominant_state(records.sessions);
  return request;
}

}  // namespace tavrelo::journal
