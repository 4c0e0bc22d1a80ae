#include "database/seed_rows.h"

#include <array>
#include <string>

#include "database/column_migrations.h"
#include "utils/rfc3339.h"

namespace tavrelo::database {

namespace {

struct PreferenceSeed {
  std::string_view key;
  std::string_view value;
};

constexpr std::array kPreferenceSeeds{
    PreferenceSeed{"smart_shorthand_model", kDefaultSmartShorthandModel},
    PreferenceSeed{"smart_shorthand_idle_timeout", "5s"},
    PreferenceSeed{"smart_shorthand_ram_threshold", "80"},
    PreferenceSeed{"clipboard_history_enabled", "true"},
};

struct CompanionSnippet {
  std::string_view uuid;
  std::string_view name;
  std::string_view keyword;
  std::string_view text;
  std::string_view description;
  bool favorite;
};

constexpr std::array kCompanionSnippets{
    CompanionSnippet{"snippet-ai-summarize", "Summarize Context", ":sum",
                     "#{ai:prompt:Summarize the selected text or active context concisely.}",
                     "Summarize text with AI Companion", true},
    CompanionSnippet{"snippet-ai-grammar", "Fix Grammar & Polish", ":fix",
                     "#{ai:prompt:Fix grammar, spelling, and enhance clarity of this text.}",
                     "Fix grammar and polish text", false},
    CompanionSnippet{"snippet-ai-explain", "Explain Code / Concept", ":exp",
                     "#{ai:prompt:Explain what this code or text does step-by-step.}",
                     "Explain context step by step", false},
};

Status insert_preference_seed(Connection& connection, const PreferenceSeed& seed) {
  TAVRELO_ASSIGN_OR_RETURN(auto statement,
                           connection.prepare("INSERT OR IGNORE INTO preferences (key, value) VALUES (?1, ?2)"));
  TAVRELO_TRY(statement.bind_text(1, seed.key));
  TAVRELO_TRY(statement.bind_text(2, seed.value));
  return statement.run();
}

Status with_message(Status outcome, std::string_view message) {
  if (outcome.ok()) return outcome;
  return Error(std::string(message) + outcome.error_text());
}

Status insert_companion_group(Connection& connection, const std::string& now) {
  TAVRELO_ASSIGN_OR_RETURN(
      auto statement,
      connection.prepare("INSERT OR IGNORE INTO groups (uuid, name, description, enabled, created_at, "
                         "modified_at, is_pinned, sort_order, sync_enabled) VALUES ('group-ai-companion-default', "
                         "'AI Companion', 'Special prompt templates for the AI Companion popup and floating "
                         "assistant', 1, ?1, ?1, 1, 0, 0)"));
  TAVRELO_TRY(statement.bind_text(1, now));
  return statement.run();
}

Status insert_companion_snippet(Connection& connection, const CompanionSnippet& snippet, const std::string& now) {
  TAVRELO_ASSIGN_OR_RETURN(
      auto statement,
      connection.prepare("INSERT OR IGNORE INTO snippets (uuid, name, keyword, snippet, description, "
                         "matching_mode, case_sensitivity, group_id, enabled, is_favorite, created_at, "
                         "modified_at, ai_generated, content_type) VALUES (?2, ?3, ?4, ?5, ?6, 'Strict', "
                         "'CaseSensitive', 'group-ai-companion-default', 1, ?7, ?1, ?1, 0, 'Text')"));
  TAVRELO_TRY(statement.bind_text(1, now));
  TAVRELO_TRY(statement.bind_text(2, snippet.uuid));
  TAVRELO_TRY(statement.bind_text(3, snippet.name));
  TAVRELO_TRY(statement.bind_text(4, snippet.keyword));
  TAVRELO_TRY(statement.bind_text(5, snippet.text));
  TAVRELO_TRY(statement.bind_text(6, snippet.description));
  TAVRELO_TRY(statement.bind_int64(7, snippet.favorite ? 1 : 0));
  return statement.run();
}

}  // namespace

Status insert_seed_rows(Connection& connection) {
  // A table from before longest_streak gets the column (default 0) from the migrations that run
  // after the seeds; naming it here would make such a database fail every start.
  const bool has_longest_streak = column_exists(connection, "user_gamification", "longest_streak");
  TAVRELO_TRY(with_message(
      connection.execute(has_longest_streak
                             ? "INSERT OR IGNORE INTO user_gamification (id, current_xp, current_level, "
                               "current_streak, longest_streak) VALUES (1, 0, 1, 0, 0)"
                             : "INSERT OR IGNORE INTO user_gamification (id, current_xp, current_level, "
                               "current_streak) VALUES (1, 0, 1, 0)"),
      "Failed to init gamification row: "));
  for (const auto& seed : kPreferenceSeeds) {
    TAVRELO_TRY(with_message(insert_preference_seed(connection, seed),
                             "Failed to init " + std::string(seed.key) + " preference: "));
  }
  return {};
}

void insert_default_companion_snippets(Connection& connection, Clock::WallTime now) {
  constexpr PreferenceSeed kSeeded{"companion_defaults_seeded", "true"};
  auto marker = connection.prepare("SELECT 1 FROM preferences WHERE key = ?1");
  if (!marker || !marker->bind_text(1, kSeeded.key).ok()) return;
  auto seeded = marker->step();
  if (!seeded || *seeded) return;
  const std::string stamp = format_rfc3339(now);
  // An old snippets table without content_type refuses these until the migrations ran; the
  // marker is left unset so that the next start inserts them.
  bool inserted = insert_companion_group(connection, stamp).ok();
  for (const auto& snippet : kCompanionSnippets)
    inserted = insert_companion_snippet(connection, snippet, stamp).ok() && inserted;
  if (inserted) (void)insert_preference_seed(connection, kSeeded);
}

}  // namespace tavrelo::database
