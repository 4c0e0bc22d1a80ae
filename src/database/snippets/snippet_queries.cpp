#include "database/snippets/snippet_queries.h"

#include <algorithm>

#include "database/snippets/snippet_rows.h"
#include "database/snippets/snippet_sql.h"

namespace tavrelo::database {

namespace {

using snippets::Snippet;
using snippets::SnippetSummary;

template <typename Row, typename Map>
Result<std::vector<Row>> collect_rows(Statement& statement, Map&& map, std::size_t expected_rows = 0) {
  std::vector<Row> rows;
  rows.reserve(expected_rows);
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
    if (!has_row) return rows;
    auto row = map(statement);
    if (!row.ok()) return row.error();
    rows.push_back(std::move(row).value());
  }
}

Status run_with_uuid(Connection& connection, std::string_view sql, std::string_view uuid) {
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(sql));
  TAVRELO_TRY(statement.bind_text(1, uuid));
  return statement.run();
}

}  // namespace

Result<std::vector<Snippet>> select_all_snippets(Connection& connection) {
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(snippet_sql::kSelectAll));
  return collect_rows<Snippet>(statement, snippet_from_row);
}

Result<Snippet> select_snippet_by_uuid(Connection& connection, std::string_view uuid) {
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(snippet_sql::kSelectByUuid));
  TAVRELO_TRY(statement.bind_text(1, uuid));
  TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
  if (!has_row) return Error(std::string(kQueryReturnedNoRows));
  return snippet_from_row(statement);
}

Result<std::optional<Snippet>> select_snippet_by_keyword(Connection& connection, std::string_view keyword) {
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(snippet_sql::kSelectByKeyword));
  TAVRELO_TRY(statement.bind_text(1, keyword));
  TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
  if (!has_row) return std::optional<Snippet>();
  TAVRELO_ASSIGN_OR_RETURN(Snippet found, snippet_from_row(statement));
  return std::optional<Snippet>(std::move(found));
}

Result<std::int64_t> count_keyword_holders(Connection& connection, std::string_view keyword,
                                           std::optional<std::string_view> except_uuid) {
  TAVRELO_ASSIGN_OR_RETURN(
      Statement statement,
      connection.prepare(except_uuid ? snippet_sql::kCountKeywordElsewhere : snippet_sql::kCountKeyword));
  TAVRELO_TRY(statement.bind_text(1, keyword));
  if (except_uuid) TAVRELO_TRY(statement.bind_text(2, *except_uuid));
  TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
  return has_row ? statement.column_int64(0) : 0;
}

Status insert_snippet_row(Connection& connection, const Snippet& snippet) {
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(snippet_sql::kInsert));
  TAVRELO_TRY(bind_snippet_columns(statement, snippet));
  return statement.run();
}

Status update_snippet_row(Connection& connection, const Snippet& snippet) {
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(snippet_sql::kUpdate));
  TAVRELO_TRY(bind_snippet_update(statement, snippet));
  return statement.run();
}

Result<std::vector<std::size_t>> insert_new_snippet_rows(Connection& connection,
                                                         const std::vector<Snippet>& list) {
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(snippet_sql::kInsertOrIgnore));
  std::vector<std::size_t> inserted;
  for (std::size_t i = 0; i < list.size(); ++i) {
    statement.reset();
    if (bind_snippet_columns(statement, list[i]).ok() && statement.run().ok() && connection.changes() > 0)
      inserted.push_back(i);
  }
  return inserted;
}

namespace {

// Puts rows[order[i]] at position i for every i, moving each row along its cycle of the
// permutation instead of into a second list (a list of thousands of rows is megabytes).
void permute_in_place(std::vector<SnippetSummary>& rows, std::vector<std::size_t> order) {
  for (std::size_t start = 0; start < rows.size(); ++start) {
    if (order[start] == start) continue;
    SnippetSummary held = std::move(rows[start]);
    std::size_t current = start;
    while (order[current] != start) {
      const std::size_t next = order[current];
      rows[current] = std::move(rows[next]);
      order[current] = current;
      current = next;
    }
    rows[current] = std::move(held);
    order[current] = current;
  }
}

}  // namespace

Result<std::vector<SnippetSummary>> select_summaries(Connection& connection) {
  // The count comes from the smallest index; it lets the list be allocated once.
  TAVRELO_ASSIGN_OR_RETURN(Statement counter, connection.prepare(snippet_sql::kCountAll));
  TAVRELO_ASSIGN_OR_RETURN(bool counted, counter.step());
  const std::int64_t count = counted ? counter.column_int64(0) : 0;
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(snippet_sql::kSelectSummariesUnordered));
  TAVRELO_ASSIGN_OR_RETURN(
      auto rows, collect_rows<SnippetSummary>(statement, summary_from_row,
                                              static_cast<std::size_t>(std::max<std::int64_t>(count, 0))));
  // Sort compact keys rather than the rows, then put each row in its place.
  struct SortKey {
    bool is_favorite;
    std::string_view modified_at;
    std::size_t index;
  };
  std::vector<SortKey> keys;
  keys.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) keys.push_back({rows[i].is_favorite, rows[i].modified_at, i});
  std::stable_sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
    if (a.is_favorite != b.is_favorite) return a.is_favorite;
    return a.modified_at > b.modified_at;
  });
  std::vector<std::size_t> order;
  order.reserve(keys.size());
  for (const SortKey& key : keys) order.push_back(key.index);
  keys.clear();  // its views end with the moves below
  permute_in_place(rows, std::move(order));
  return rows;
}

Result<std::vector<SnippetSummary>> select_summaries_page(Connection& connection, std::int64_t limit,
                                                          std::int64_t offset,
                                                          const std::optional<std::string>& search) {
  const bool searching = search && !search->empty();
  TAVRELO_ASSIGN_OR_RETURN(Statement statement,
                           connection.prepare(searching ? snippet_sql::kSelectSummariesPageSearch
                                                        : snippet_sql::kSelectSummariesPage));
  int next = 1;
  if (searching) TAVRELO_TRY(statement.bind_text(next++, "%" + *search + "%"));
  TAVRELO_TRY(statement.bind_int64(next++, limit));
  TAVRELO_TRY(statement.bind_int64(next, offset));
  return collect_rows<SnippetSummary>(statement, summary_from_row);
}

Status set_snippet_flag(Connection& connection, SnippetFlag flag, bool value, std::string_view modified_at,
                        std::string_view uuid) {
  TAVRELO_ASSIGN_OR_RETURN(Statement statement,
                           connection.prepare(flag == SnippetFlag::Favorite ? snippet_sql::kSetFavorite
                                                                            : snippet_sql::kSetEnabled));
  TAVRELO_TRY(statement.bind_int64(1, value ? 1 : 0));
  TAVRELO_TRY(statement.bind_text(2, modified_at));
  TAVRELO_TRY(statement.bind_text(3, uuid));
  return statement.run();
}

Status delete_snippet_row(Connection& connection, std::string_view uuid) {
  return run_with_uuid(connection, snippet_sql::kDelete, uuid);
}

Status clear_snippet_embedding(Connection& connection, std::string_view uuid) {
  return run_with_uuid(connection, snippet_sql::kClearEmbedding, uuid);
}

}  // namespace tavrelo::database
