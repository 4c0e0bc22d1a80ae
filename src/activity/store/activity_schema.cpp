#include "activity/store/activity_schema.h"

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tavrelo::activity {
namespace {

constexpr std::string_view schema_script = R"sql(
CREATE TABLE IF NOT EXISTS raw_events (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    timestamp_start TEXT NOT NULL,
    timestamp_end TEXT NOT NULL,
    app_name TEXT,
    window_title TEXT,
    tab_title TEXT,
    browser_domain TEXT,
    active_file_title TEXT,
    event_type TEXT NOT NULL,
    event_value TEXT,
    privacy_level TEXT NOT NULL,
    created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS derived_sessions (
    id TEXT PRIMARY KEY,
    session_start TEXT NOT NULL,
    session_end TEXT NOT NULL,
    focus_session_type TEXT NOT NULL,
    project_tag TEXT,
    topic_cluster TEXT,
    context_switch_count INTEGER NOT NULL DEFAULT 0,
    output_counter INTEGER NOT NULL DEFAULT 0,
    blocker_signal TEXT,
    evidence_density_score REAL NOT NULL DEFAULT 0.0
);
CREATE TABLE IF NOT EXISTS journals (
    id TEXT PRIMARY KEY,
    date TEXT NOT NULL,
    title TEXT,
    emoji TEXT,
    truth_score INTEGER NOT NULL,
    dominant_state TEXT NOT NULL,
    journal_json TEXT NOT NULL,
    rendered_markdown TEXT NOT NULL,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS evidence_links (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    journal_id TEXT NOT NULL,
    claim_id TEXT NOT NULL,
    source_type TEXT NOT NULL,
    source_key TEXT NOT NULL,
    source_value TEXT,
    timestamp_start TEXT NOT NULL,
    timestamp_end TEXT NOT NULL,
    confidence REAL NOT NULL,
    privacy_level TEXT NOT NULL,
    FOREIGN KEY(journal_id) REFERENCES journals(id)
);
CREATE TABLE IF NOT EXISTS privacy_actions (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    timestamp TEXT NOT NULL,
    action_type TEXT NOT NULL,
    reason_code TEXT NOT NULL,
    app_name TEXT,
    window_title_hash TEXT,
    privacy_level TEXT NOT NULL,
    screenshot_ref_hash TEXT,
    created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS processing_queue (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    screenshot_ref_hash TEXT NOT NULL,
    encrypted_file_path TEXT,
    status TEXT NOT NULL,
    retry_count INTEGER NOT NULL DEFAULT 0,
    last_error_code TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    expires_at TEXT NOT NULL,
    privacy_level TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS runtime_health (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    activity_status TEXT NOT NULL,
    last_error_code TEXT,
    pending_count INTEGER NOT NULL DEFAULT 0,
    updated_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS user_corrections (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    journal_id TEXT NOT NULL,
    correction_type TEXT NOT NULL,
    old_value TEXT,
    new_value TEXT,
    created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS app_exclusion_rules (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    rule_type TEXT NOT NULL,
    pattern TEXT NOT NULL,
    created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS circadian_baselines (
    hour_of_day INTEGER PRIMARY KEY,
    total_wpm REAL DEFAULT 0.0,
    total_deletion_ratio REAL DEFAULT 0.0,
    samples_count INTEGER DEFAULT 0
);
CREATE TABLE IF NOT EXISTS activity_notification_rules (
    id TEXT PRIMARY KEY,
    rule_type TEXT NOT NULL,
    threshold INTEGER NOT NULL,
    enabled INTEGER DEFAULT 1,
    created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS pinned_contexts (
    id TEXT PRIMARY KEY,
    kind TEXT NOT NULL,
    label TEXT NOT NULL,
    cumulative_count INTEGER DEFAULT 0,
    pinned_at TEXT NOT NULL,
    UNIQUE(kind, label)
);
)sql";

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The script's first line that defines `column`, without its trailing comma.
std::optional<std::string> column_definition(std::string_view column) {
  std::istringstream lines{std::string(schema_script)};
  for (std::string line; std::getline(lines, line);) {
    std::string_view definition = trimmed(line);
    if (definition.size() > column.size() && definition.starts_with(column) &&
        definition[column.size()] == ' ') {
      if (definition.ends_with(',')) definition.remove_suffix(1);
      return std::string(definition);
    }
  }
  return std::nullopt;
}

std::vector<std::string> column_names(database::Connection& connection, const std::string& table) {
  std::vector<std::string> names;
  auto pragma = connection.prepare("SELECT name FROM pragma_table_info(?1)");
  if (!pragma || !pragma->bind_text(1, table).ok()) return names;
  for (auto row = pragma->step(); row.ok() && *row; row = pragma->step())
    names.push_back(pragma->column_text(0));
  return names;
}

Result<std::vector<std::string>> table_names(database::Connection& connection) {
  auto query =
      connection.prepare("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'");
  if (!query) return Error("FAILED_TO_PREPARE_TABLE_STMT");
  std::vector<std::string> names;
  for (;;) {
    auto row = query->step();
    if (!row) return Error("FAILED_TO_QUERY_TABLES");
    if (!*row) return names;
    if (query->column_type(0) == SQLITE_TEXT) names.push_back(query->column_text(0));
  }
}

}  // namespace

std::string_view activity_schema_script() {
  return schema_script;
}

Status init_activity_schema(database::Connection& connection) {
  if (!connection.execute(schema_script).ok()) return Error("FAILED_TO_INIT_ACTIVITY_SCHEMA");
  auto reference = database::Connection::open(":memory:");
  if (!reference) return Error("FAILED_TO_OPEN_TEMP_DB");
  if (!reference->execute(schema_script).ok()) return Error("FAILED_TO_INIT_TEMP_SCHEMA");
  auto tables = table_names(*reference);
  if (!tables) return tables.error();
  for (const auto& table : *tables) {
    const auto present_list = column_names(connection, table);
    const std::set<std::string> present(present_list.begin(), present_list.end());
    for (const auto& column : column_names(*reference, table)) {
      if (present.contains(column)) continue;
      // Table names and definitions come from the script above, never from outside.
      if (const auto definition = column_definition(column)) {
        (void)connection.execute("ALTER TABLE \"" + table + "\" ADD COLUMN " + *definition);
      }
    }
  }
  return {};
}

}  // namespace tavrelo::activity
