#include "speech/statistics/grouped_rows.h"

#include "database/column_reads.h"

namespace tavrelo::speech {

Result<std::vector<GroupRow>> read_group_rows(database::Connection& connection, std::string_view sql,
                                              std::optional<std::int64_t> cutoff) {
  TAVRELO_ASSIGN_OR_RETURN(database::Statement statement, connection.prepare(sql));
  if (cutoff) TAVRELO_TRY(statement.bind_int64(1, *cutoff));
  std::vector<GroupRow> rows;
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(const bool has_row, statement.step());
    if (!has_row) return rows;
    GroupRow row;
    TAVRELO_ASSIGN_OR_RETURN(row.label, database::read_text_column(statement, 0));
    TAVRELO_ASSIGN_OR_RETURN(row.count, database::read_int64_column(statement, 1));
    TAVRELO_ASSIGN_OR_RETURN(row.words, database::read_int64_column(statement, 2));
    rows.push_back(std::move(row));
  }
}

Result<DayActivity> read_day_activity(database::Connection& connection, std::string_view sql) {
  TAVRELO_ASSIGN_OR_RETURN(database::Statement statement, connection.prepare(sql));
  DayActivityBuilder builder;
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(const bool has_row, statement.step());
    if (!has_row) return builder.take();
    TAVRELO_ASSIGN_OR_RETURN(const std::int64_t timestamp, database::read_int64_column(statement, 0));
    TAVRELO_ASSIGN_OR_RETURN(const std::int64_t words, database::read_int64_column(statement, 1));
    TAVRELO_ASSIGN_OR_RETURN(const std::int64_t duration, database::read_int64_column(statement, 2));
    builder.add(timestamp, words, duration);
  }
}

double share_percent(std::int64_t count, std::int64_t total) {
  if (total <= 0) return 0.0;
  return static_cast<double>(count) / static_cast<double>(total) * 100.0;
}

}  // namespace tavrelo::speech
