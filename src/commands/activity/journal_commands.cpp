#include "commands/activity/journal_commands.h"

#include "activity/journal/journal_analytics.h"
#include "activity/journal/journal_service.h"
#include "activity/journal/user_corrections.h"
#include "activity/runtime/activity_services.h"
#include "services/journal/journal_run.h"
#include "utils/json_record.h"
#include "utils/rfc3339.h"

namespace tavrelo::json {

template <>
struct RecordTraits<activity::JournalEntry> {
  using R = activity::JournalEntry;
  static constexpr std::string_view name = "JournalEntry";
  static auto fields() {
    return std::make_tuple(field("id", &R::id), field("date", &R::date), field("title", &R::title),
                           field("emoji", &R::emoji), field("timestamp", &R::timestamp),
                           field("rawText", &R::raw_text), field("dominantState", &R::dominant_state));
  }
};

}  // namespace tavrelo::json

namespace tavrelo::commands {

namespace {

Result<Json> get_journal_entries(const CommandCall& call) {
  activity::JournalQuery query;
  TAVRELO_ASSIGN_OR_RETURN(query.limit, call.args.optional<std::int64_t>("limit"));
  TAVRELO_ASSIGN_OR_RETURN(query.offset, call.args.optional<std::int64_t>("offset"));
  TAVRELO_ASSIGN_OR_RETURN(query.search, call.args.optional<std::string>("search"));
  TAVRELO_ASSIGN_OR_RETURN(query.date_filter, call.args.optional<std::string>("dateFilter"));
  TAVRELO_ASSIGN_OR_RETURN(const auto entries, activity::query_journal_entries(query));
  return json::write_value(entries);
}

Result<Json> update_journal_entry(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string id, call.args.required<std::string>("id"));
  TAVRELO_ASSIGN_OR_RETURN(const std::string text, call.args.required<std::string>("newText"));
  bool changed = false;
  {
    TAVRELO_ASSIGN_OR_RETURN(auto database, activity::open_stored_activity_db());
    TAVRELO_ASSIGN_OR_RETURN(
        changed, activity::update_journal_text(database.connection(), id, text, process_clock().now()));
  }
  // An id that names no journal edits nothing, so it leaves no usage event behind either.
  if (changed)
    (void)activity::record_journal_analytics(database::AnalyticsAction::JournalEdited, true, id, text);
  return Json(nullptr);
}

Result<Json> delete_journal_entry(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string id, call.args.required<std::string>("id"));
  {
    TAVRELO_ASSIGN_OR_RETURN(auto database, activity::open_stored_activity_db());
    TAVRELO_TRY(activity::delete_journal_row(database.connection(), id));
  }
  TAVRELO_TRY(activity::delete_journal_usage(id));
  return Json(nullptr);
}

// Starts today's journal; the page learns the outcome from the completion event.
Result<Json> start_journal_now(const CommandCall&) {
  TAVRELO_TRY(journal::start_journal_generation());
  return Json(nullptr);
}

Result<Json> is_journal_generating(const CommandCall&) {
  return Json(journal::is_journal_generating());
}

Result<Json> submit_journal_correction(const CommandCall& call) {
  activity::UserCorrection correction;
  TAVRELO_ASSIGN_OR_RETURN(correction.journal_id, call.args.required<std::string>("journalId"));
  TAVRELO_ASSIGN_OR_RETURN(correction.correction_type, call.args.required<std::string>("correctionType"));
  TAVRELO_ASSIGN_OR_RETURN(correction.old_value, call.args.required<std::string>("oldValue"));
  TAVRELO_ASSIGN_OR_RETURN(correction.new_value, call.args.required<std::string>("newValue"));
  {
    TAVRELO_ASSIGN_OR_RETURN(auto database, activity::open_stored_activity_db());
    TAVRELO_TRY(activity::store_user_correction(database.connection(), correction, now_rfc3339()));
  }
  (void)activity::record_journal_analytics(database::AnalyticsAction::JournalCorrected, true,
                                           correction.journal_id, correction.new_value);
  return Json(nullptr);
}

}  // namespace

void register_journal_commands(CommandRegistry& registry) {
  registry.add("generate_journal_now", start_journal_now);
  registry.add("trigger_journal_generation", start_journal_now);
  registry.add("is_journal_generating", is_journal_generating);
  registry.add("submit_journal_correction", submit_journal_correction);
  registry.add("get_journal_entries", get_journal_entries);
  registry.add("update_journal_entry", update_journal_entry);
  registry.add("delete_journal_entry", delete_journal_entry);
}

}  // namespace tavrelo::commands
