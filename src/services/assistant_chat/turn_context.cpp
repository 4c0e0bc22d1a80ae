#include "services/assistant_chat/turn_context.h"

#include <chrono>
#include <unordered_map>
#include <vector>

#include "database/shared_connection.h"
#include "database/snippets/snippet_rows.h"
#include "database/snippets/snippet_sql.h"
#include "services/assistant_chat/assistant_prompt.h"
#include "services/assistant_chat/cancellation_race.h"
#include "embeddings/semantic_search.h"
#include "snippets/group_store.h"
#include "utils/log.h"
#include "variable/datetime/instant.h"
#include "variable/datetime/locale_names.h"
#include "variable/datetime/strftime_formatter.h"
#include "variable/datetime/zoned_time.h"

namespace tavrelo::assistant_chat {

namespace {

constexpr std::string_view kTurnContextLogTarget = "AI";
constexpr auto kSemanticSearchLimit = std::chrono::seconds(10);

constexpr std::string_view kDueTasksSql =
    "SELECT id, title, description, priority, due_date, tags, status, project_id, parent_id, sort_order, created_at "
    "FROM todo_tasks WHERE is_deleted = 0 AND due_date <= ?1 AND status = 'active' ORDER BY sort_order ASC";
constexpr std::string_view kProjectsSql =
    "SELECT id, name FROM todo_projects WHERE is_deleted = 0 ORDER BY sort_order ASC, name ASC";

std::string local_today() {
  const auto now = variable::datetime::in_local_zone(variable::datetime::current_instant(process_clock()));
  auto text = variable::datetime::format_strftime("%Y-%m-%d", now, variable::datetime::english_names());
  return text.ok() ? *text : std::string();
}

using SnippetList = std::vector<PromptSnippet>;

Result<SnippetList> read_snippets(database::Connection& connection, const std::string& sql,
                                  const std::vector<std::string>& uuids, std::int64_t limit) {
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(sql));
  if (uuids.empty()) {
    TAVRELO_TRY(statement.bind_int64(1, limit));
  } else {
    for (std::size_t i = 0; i < uuids.size(); ++i) TAVRELO_TRY(statement.bind_text(static_cast<int>(i + 1), uuids[i]));
  }
  std::unordered_map<std::string, PromptSnippet> by_uuid;
  SnippetList in_row_order;
  while (true) {
    TAVRELO_ASSIGN_OR_RETURN(bool row, statement.step());
    if (!row) break;
    TAVRELO_ASSIGN_OR_RETURN(auto snippet, database::snippet_from_row(statement));
    PromptSnippet line{snippet.keyword, snippet.snippet, snippet.name};
    if (uuids.empty()) in_row_order.push_back(std::move(line));
    else by_uuid.emplace(snippet.uuid, std::move(line));
  }
  if (uuids.empty()) return in_row_order;
  SnippetList ranked;
  for (const auto& uuid : uuids)
    if (auto found = by_uuid.find(uuid); found != by_uuid.end()) ranked.push_back(found->second);
  return ranked;
}

Result<SnippetList> recent_snippets() {
  return database::shared_connection().with_connection([](database::Connection& connection) {
    const std::string sql =
        "SELECT " + std::string(database::snippet_sql::kColumns) + " FROM snippets ORDER BY modified_at DESC LIMIT ?1";
    return read_snippets(connection, sql, {}, static_cast<std::int64_t>(kRelevantSnippets));
  });
}

Result<SnippetList> snippets_by_uuid(const std::vector<std::string>& uuids) {
  std::string sql = "SELECT " + std::string(database::snippet_sql::kColumns) + " FROM snippets WHERE uuid IN (";
  for (std::size_t i = 0; i < uuids.size(); ++i) sql += (i ? ",?" : "?") + std::to_string(i + 1);
  sql += ")";
  return database::shared_connection().with_connection(
      [&](database::Connection& connection) { return read_snippets(connection, sql, uuids, 0); });
}

}  // namespace

std::string render_due_tasks() {
  const std::string today = local_today();
  auto tasks = database::shared_connection().with_connection([&](database::Connection& connection) -> Result<std::vector<PromptTask>> {
    TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(kDueTasksSql));
    TAVRELO_TRY(statement.bind_text(1, today));
    std::vector<PromptTask> rows;
    while (true) {
      TAVRELO_ASSIGN_OR_RETURN(bool row, statement.step());
      if (!row) break;
      rows.push_back({statement.column_text(1), statement.column_int64(3)});
    }
    return rows;
  });
  return tasks.ok() ? task_lines(*tasks) : std::string();
}

std::string render_projects() {
  auto projects = database::shared_connection().with_connection([](database::Connection& connection) -> Result<std::vector<PromptProject>> {
    TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(kProjectsSql));
    std::vector<PromptProject> rows;
    while (true) {
      TAVRELO_ASSIGN_OR_RETURN(bool row, statement.step());
      if (!row) break;
      rows.push_back({statement.column_text(0), statement.column_text(1)});
    }
    return rows;
  });
  return projects.ok() ? project_lines(*projects) : std::string();
}

std::string render_groups() {
  auto groups = services::list_groups();
  if (!groups.ok()) return {};
  std::vector<std::string> names;
  for (const auto& group : *groups) names.push_back(group.name);
  return group_lines(names);
}

std::string render_relevant_snippets(const std::string& message, const ollama::CancelFlag& cancel) {
  using Hits = Result<std::vector<embeddings::SemanticHit>>;
  auto search = race_against_cancellation<Hits>(
      [message] { return embeddings::semantic_search_snippets(message, kRelevantSnippets); }, cancel, kSemanticSearchLimit);
  if (search.end == RaceEnd::Cancelled) return {};
  if (search.end == RaceEnd::TimedOut)
    log::warn(kTurnContextLogTarget,
              "[AI] semantic_search timed out (10 s) — falling back to recent snippets");

  std::vector<std::string> uuids;
  if (search.value && search.value->ok())
    for (const auto& hit : **search.value) uuids.push_back(hit.first);
  auto snippets = uuids.empty() ? recent_snippets() : snippets_by_uuid(uuids);
  return snippets.ok() ? snippet_lines(*snippets) : std::string();
}

}  // namespace tavrelo::assistant_chat
