#include "support/shared_sql.h"

#include <gtest/gtest.h>

#include "database/connection.h"
#include "database/shared_connection.h"

namespace tavrelo::testing {

void execute_shared_sql(std::string_view sql) {
  auto outcome = database::shared_connection().with_connection(
      [sql](database::Connection& connection) { return connection.execute(sql); });
  ASSERT_TRUE(outcome.ok()) << outcome.error_text();
}

std::vector<std::string> first_column_texts(std::string_view sql, const std::vector<std::string_view>& bound,
                                            std::string_view null_text) {
  auto rows = database::shared_connection().with_connection(
      [&](database::Connection& connection) -> Result<std::vector<std::string>> {
        TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(sql));
        int index = 1;
        for (auto value : bound) TAVRELO_TRY(statement.bind_text(index++, value));
        std::vector<std::string> values;
        for (;;) {
          TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
          if (!has_row) return values;
          values.push_back(statement.column_is_null(0) ? std::string(null_text) : statement.column_text(0));
        }
      });
  EXPECT_TRUE(rows.ok()) << rows.error_text();
  return rows.ok() ? *rows : std::vector<std::string>{};
}

}  // namespace tavrelo::testing
