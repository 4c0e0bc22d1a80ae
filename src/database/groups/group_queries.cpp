#include "database/groups/group_queries.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>

#include "database/column_reads.h"

namespace tavrelo::database {

namespace {

using snippets::Group;

constexpr std::string_view kSelectGroups =
    "SELECT uuid, name, description, enabled, created_at, modified_at, is_pinned, sort_order, sync_enabled "
    "FROM groups ORDER BY is_pinned DESC, sort_order ASC, name ASC";
constexpr std::string_view kInsertGroup =
    "INSERT INTO groups (uuid, name, description, enabled, created_at, modified_at, is_pinned, sort_order, "
    "sync_enabled) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";
constexpr std::string_view kInsertNewGroupsHead =
    "INSERT OR IGNORE INTO groups (uuid, name, description, enabled, created_at, modified_at, is_pinned, "
    "sort_order, sync_enabled) VALUES ";
constexpr int kGroupColumnCount = 9;
constexpr std::string_view kUpdateGroup =
    "UPDATE groups SET name=?1, description=?2, enabled=?3, modified_at=?4, is_pinned=?5, sort_order=?6, "
    "sync_enabled=?7, logical_clock=logical_clock+1 WHERE uuid=?8";
constexpr std::string_view kSetPinned = "UPDATE groups SET is_pinned=?1 WHERE uuid=?2";
constexpr std::string_view kDetachSnippets = "UPDATE snippets SET group_id = NULL WHERE group_id = ?1";
constexpr std::string_view kDeleteGroup = "DELETE FROM groups WHERE uuid = ?1";
constexpr std::string_view kSelectSnippetUuids = "SELECT uuid FROM snippets WHERE group_id = ?1";
constexpr std::string_view kDeleteSnippets = "DELETE FROM snippets WHERE group_id = ?1";

std::int64_t flag_value(bool flag) {
  return flag ? 1 : 0;
}

// A value that may be NULL or of another type reads as 0.
std::int64_t lenient_int(const Statement& row, int column) {
  return row.column_type(column) == SQLITE_INTEGER ? row.column_int64(column) : 0;
}

// "INSERT OR IGNORE … VALUES (?1, …, ?9), (?10, …, ?18), …" for `rows` rows.
std::string insert_new_groups_sql(std::size_t rows) {
  std::string sql(kInsertNewGroupsHead);
  int next = 1;
  for (std::size_t row = 0; row < rows; ++row) {
    sql += row == 0 ? "(" : ", (";
    for (int column = 0; column < kGroupColumnCount; ++column) {
      if (column > 0) sql += ", ";
      sql += "?" + std::to_string(next++);
    }
    sql += ")";
  }
  return sql;
}

// The nine values in column order from parameter `first`.
Status bind_group_columns(Statement& statement, const Group& group, int first) {
  TAVRELO_TRY(statement.bind_text(first, group.uuid));
  TAVRELO_TRY(statement.bind_text(first + 1, group.name));
  TAVRELO_TRY(statement.bind_text(first + 2, group.description));
  TAVRELO_TRY(statement.bind_int64(first + 3, flag_value(group.enabled)));
  TAVRELO_TRY(statement.bind_text(first + 4, group.created_at));
  TAVRELO_TRY(statement.bind_text(first + 5, group.modified_at));
  TAVRELO_TRY(statement.bind_int64(first + 6, flag_value(group.is_pinned)));
  TAVRELO_TRY(statement.bind_int64(first + 7, group.sort_order));
  return statement.bind_int64(first + 8, flag_value(group.sync_enabled));
}

// "WITH cte(uuid, sort_order) AS (VALUES (?, ?), …) UPDATE …" for `pairs` pairs.
std::string set_sort_orders_sql(std::size_t pairs) {
  std::string sql = "WITH cte(uuid, sort_order) AS (VALUES ";
  for (std::size_t i = 0; i < pairs; ++i) sql += i == 0 ? "(?, ?)" : ", (?, ?)";
  sql += ") UPDATE groups SET sort_order = cte.sort_order FROM cte WHERE groups.uuid = cte.uuid";
  return sql;
}

Status run_with_text(Connection& connection, std::string_view sql, std::string_view text) {
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(sql));
  TAVRELO_TRY(statement.bind_text(1, text));
  return statement.run();
}

}  // namespace

Result<Group> group_from_row(const Statement& row) {
  Group group;
  TAVRELO_ASSIGN_OR_RETURN(group.uuid, read_text_column(row, 0));
  TAVRELO_ASSIGN_OR_RETURN(group.name, read_text_column(row, 1));
  TAVRELO_ASSIGN_OR_RETURN(group.description, read_text_column(row, 2));
  TAVRELO_ASSIGN_OR_RETURN(std::int32_t enabled, read_int32_column(row, 3));
  group.enabled = enabled != 0;
  TAVRELO_ASSIGN_OR_RETURN(group.created_at, read_text_column(row, 4));
  TAVRELO_ASSIGN_OR_RETURN(group.modified_at, read_text_column(row, 5));
  group.is_pinned = static_cast<std::int32_t>(lenient_int(row, 6)) != 0;
  group.sort_order = lenient_int(row, 7);
  group.sync_enabled = static_cast<std::int32_t>(lenient_int(row, 8)) != 0;
  return group;
}

Result<std::vector<Group>> select_groups(Connection& connection) {
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(kSelectGroups));
  std::vector<Group> groups;
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
    if (!has_row) return groups;
    TAVRELO_ASSIGN_OR_RETURN(Group group, group_from_row(statement));
    groups.push_back(std::move(group));
  }
}

Status insert_group_row(Connection& connection, const Group& group) {
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(kInsertGroup));
  TAVRELO_TRY(bind_group_columns(statement, group, 1));
  return statement.run();
}

Result<std::int64_t> insert_new_group_rows(Connection& connection, std::span<const Group> groups) {
  // Full chunks share one statement; only a shorter last chunk needs a text of its own.
  std::optional<Statement> full_chunk;
  std::optional<Statement> last_chunk;
  std::int64_t inserted = 0;
  for (std::size_t start = 0; start < groups.size(); start += kGroupRowsPerStatement) {
    const auto chunk = groups.subspan(start, std::min(kGroupRowsPerStatement, groups.size() - start));
    std::optional<Statement>& slot = chunk.size() == kGroupRowsPerStatement ? full_chunk : last_chunk;
    if (!slot) {
      TAVRELO_ASSIGN_OR_RETURN(Statement prepared, connection.prepare(insert_new_groups_sql(chunk.size())));
      slot.emplace(std::move(prepared));
    }
    slot->reset();
    for (std::size_t row = 0; row < chunk.size(); ++row)
      TAVRELO_TRY(bind_group_columns(*slot, chunk[row], static_cast<int>(row) * kGroupColumnCount + 1));
    TAVRELO_TRY(slot->run());
    inserted += connection.changes();
  }
  return inserted;
}

Status update_group_row(Connection& connection, const Group& group) {
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(kUpdateGroup));
  TAVRELO_TRY(statement.bind_text(1, group.name));
  TAVRELO_TRY(statement.bind_text(2, group.description));
  TAVRELO_TRY(statement.bind_int64(3, flag_value(group.enabled)));
  TAVRELO_TRY(statement.bind_text(4, group.modified_at));
  TAVRELO_TRY(statement.bind_int64(5, flag_value(group.is_pinned)));
  TAVRELO_TRY(statement.bind_int64(6, group.sort_order));
  TAVRELO_TRY(statement.bind_int64(7, flag_value(group.sync_enabled)));
  TAVRELO_TRY(statement.bind_text(8, group.uuid));
  return statement.run();
}

Status set_group_pinned(Connection& connection, std::string_view uuid, bool pinned) {
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(kSetPinned));
  TAVRELO_TRY(statement.bind_int64(1, flag_value(pinned)));
  TAVRELO_TRY(statement.bind_text(2, uuid));
  return statement.run();
}

Status set_group_sort_orders(Connection& connection, std::span<const GroupOrder> orders) {
  for (std::size_t start = 0; start < orders.size(); start += kGroupRowsPerStatement) {
    const auto chunk = orders.subspan(start, std::min(kGroupRowsPerStatement, orders.size() - start));
    TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(set_sort_orders_sql(chunk.size())));
    int next = 1;
    for (const auto& [uuid, sort_order] : chunk) {
      TAVRELO_TRY(statement.bind_text(next++, uuid));
      TAVRELO_TRY(statement.bind_int64(next++, sort_order));
    }
    TAVRELO_TRY(statement.run());
  }
  return {};
}

Status detach_group_snippets(Connection& connection, std::string_view group_uuid) {
  return run_with_text(connection, kDetachSnippets, group_uuid);
}

Status delete_group_row(Connection& connection, std::string_view group_uuid) {
  return run_with_text(connection, kDeleteGroup, group_uuid);
}

Result<std::vector<std::string>> select_group_snippet_uuids(Connection& connection,
                                                            std::string_view group_uuid) {
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(kSelectSnippetUuids));
  TAVRELO_TRY(statement.bind_text(1, group_uuid));
  std::vector<std::string> uuids;
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
    if (!has_row) return uuids;
    TAVRELO_ASSIGN_OR_RETURN(std::string uuid, read_text_column(statement, 0));
    uuids.push_back(std::move(uuid));
  }
}

Result<std::int64_t> delete_group_snippet_rows(Connection& connection, std::string_view group_uuid) {
  TAVRELO_TRY(run_with_text(connection, kDeleteSnippets, group_uuid));
  return connection.changes();
}

}  // namespace tavrelo::database
