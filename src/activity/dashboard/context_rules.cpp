#include "activity/dashboard/context_rules.h"

#include <array>
#include <optional>

#include "utils/random.h"
#include "utils/rfc3339.h"

namespace tavrelo::activity {
namespace {

struct HiddenContextDeletion {
  std::string_view kind;
  std::string_view statement;
};

constexpr std::array<HiddenContextDeletion, 5> hidden_context_deletions = {{
    {"domain", "DELETE FROM raw_events WHERE browser_domain = ?1"},
    {"app", "DELETE FROM raw_events WHERE app_name = ?1"},
    {"application", "DELETE FROM raw_events WHERE app_name = ?1"},
    {"file_title", "DELETE FROM raw_events WHERE active_file_title = ?1"},
    {"project_tag", "DELETE FROM derived_sessions WHERE project_tag = ?1"},
}};

// Evidence goes before the journals it points at: our connections enforce foreign keys.
constexpr std::array<std::string_view, 6> recorded_activity_deletions = {
    "DELETE FROM raw_events;", "DELETE FROM derived_sessions;", "DELETE FROM evidence_links;",
    "DELETE FROM journals;",   "DELETE FROM privacy_actions;",  "DELETE FROM processing_queue;",
};

constexpr std::size_t sha256_hex_length = 64;

Status run_with_text(database::Connection& connection, std::string_view sql,
                     std::initializer_list<std::string_view> texts) {
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(sql));
  int index = 1;
  for (const auto text : texts) TAVRELO_TRY(statement.bind_text(index++, text));
  return statement.run();
}

bool is_lower_hex_digest(std::string_view text) {
  return text.size() == sha256_hex_length &&
         text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool is_screenshot_file_name(std::string_view name) {
  for (const std::string_view suffix : {".thumb.jpg", ".jpg"}) {
    if (name.size() > suffix.size() && name.ends_with(suffix) &&
        is_lower_hex_digest(name.substr(0, name.size() - suffix.size())))
      return true;
  }
  return false;
}

// Stored times are shown as the writer renders them, whatever form they were stored in.
std::optional<std::string> normalised_time(const std::string& stored) {
  auto parsed = parse_rfc3339(stored);
  if (!parsed) return std::nullopt;
  return format_rfc3339(*parsed);
}

}  // namespace

Status hide_and_delete_context(database::Connection& connection, std::string_view kind,
                               std::string_view label, Clock::WallTime now) {
  for (const auto& deletion : hidden_context_deletions) {
    if (deletion.kind == kind) TAVRELO_TRY(run_with_text(connection, deletion.statement, {label}));
  }
  return run_with_text(connection,
                       "INSERT INTO app_exclusion_rules (rule_type, pattern, created_at) VALUES (?1, ?2, ?3)",
                       {kind, label, format_rfc3339(now)});
}

Status clear_recorded_activity(database::Connection& connection) {
  for (const auto statement : recorded_activity_deletions) TAVRELO_TRY(connection.execute(statement));
  return {};
}

std::size_t delete_screenshot_files(const std::filesystem::path& screenshots_folder) {
  std::error_code error;
  std::filesystem::directory_iterator entries(screenshots_folder, error);
  if (error) return 0;
  std::size_t removed = 0;
  for (const auto& entry : entries) {
    if (!entry.is_regular_file(error) || !is_screenshot_file_name(entry.path().filename().string())) continue;
    if (std::filesystem::remove(entry.path(), error)) ++removed;
  }
  return removed;
}

Result<std::string> add_notification_rule(database::Connection& connection, std::string_view rule_type,
                                          std::uint32_t threshold, bool enabled, Clock::WallTime now) {
  std::string id = new_uuid_v4();
  TAVRELO_ASSIGN_OR_RETURN(
      auto insert, connection.prepare("INSERT INTO activity_notification_rules (id, rule_type, threshold, "
                                      "enabled, created_at)\n         VALUES (?1, ?2, ?3, ?4, ?5)"));
  TAVRELO_TRY(insert.bind_text(1, id));
  TAVRELO_TRY(insert.bind_text(2, rule_type));
  TAVRELO_TRY(insert.bind_int64(3, threshold));
  TAVRELO_TRY(insert.bind_int64(4, enabled ? 1 : 0));
  TAVRELO_TRY(insert.bind_text(5, format_rfc3339(now)));
  TAVRELO_TRY(insert.run());
  return id;
}

Result<std::vector<ActivityNotificationRule>> list_notification_rules(database::Connection& connection) {
  TAVRELO_ASSIGN_OR_RETURN(auto query,
                           connection.prepare("SELECT id, rule_type, threshold, enabled, created_at\n"
                                              "         FROM activity_notification_rules ORDER BY "
                                              "created_at ASC"));
  std::vector<ActivityNotificationRule> rules;
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(const bool has_row, query.step());
    if (!has_row) return rules;
    auto created_at = parse_rfc3339(query.column_text(4));
    TAVRELO_TRY(created_at);
    rules.push_back({query.column_text(0), query.column_text(1),
                     static_cast<std::uint32_t>(query.column_int64(2)), query.column_int64(3) != 0,
                     format_rfc3339(*created_at)});
  }
}

Status delete_notification_rule(database::Connection& connection, std::string_view id) {
  return run_with_text(connection, "DELETE FROM activity_notification_rules WHERE id = ?1", {id});
}

Status pin_context(database::Connection& connection, std::string_view kind, std::string_view label,
                   Clock::WallTime now) {
  const std::string id = new_uuid_v4();
  return run_with_text(connection,
                       "INSERT OR IGNORE INTO pinned_contexts (id, kind, label, cumulative_count, pinned_at) "
                       "VALUES (?1, ?2, ?3, 0, ?4)",
                       {id, kind, label, format_rfc3339(now)});
}

Status unpin_context(database::Connection& connection, std::string_view kind, std::string_view label) {
  return run_with_text(connection, "DELETE FROM pinned_contexts WHERE kind = ?1 AND label = ?2",
                       {kind, label});
}

Result<std::vector<PinnedContext>> list_pinned_contexts(database::Connection& connection,
                                                        Clock::WallTime now) {
  TAVRELO_ASSIGN_OR_RETURN(auto query,
                           connection.prepare("SELECT id, kind, label, cumulative_count, pinned_at FROM "
                                              "pinned_contexts ORDER BY pinned_at ASC"));
  std::vector<PinnedContext> pins;
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(const bool has_row, query.step());
    if (!has_row) return pins;
    pins.push_back({query.column_text(0), query.column_text(1), query.column_text(2),
                    static_cast<std::uint32_t>(query.column_int64(3)),
                    normalised_time(query.column_text(4)).value_or(format_rfc3339(now))});
  }
}

}  // namespace tavrelo::activity
