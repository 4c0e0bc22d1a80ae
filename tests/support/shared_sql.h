#pragma once

#include <string>
#include <string_view>
#include <vector>

// Statements the storage-backed test fixtures run on the published shared connection.
namespace tavrelo::testing {

// Runs `sql`; an error fails the calling test.
void execute_shared_sql(std::string_view sql);

// The first column of every row `sql` returns, as text (`null_text` for a NULL); `bound` fills
// ?1, ?2, ... in order. An error fails the calling test and gives no rows.
std::vector<std::string> first_column_texts(std::string_view sql,
                                            const std::vector<std::string_view>& bound = {},
                                            std::string_view null_text = "");

}  // namespace tavrelo::testing
