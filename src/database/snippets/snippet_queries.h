#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/column_reads.h"
#include "database/connection.h"
#include "snippet_engine/types/snippet.h"
#include "snippet_engine/types/snippet_summary.h"
#include "utils/result.h"

// Statements of the snippets table on a connection whose lock the caller holds.
namespace tavrelo::database {

Result<std::vector<snippets::Snippet>> select_all_snippets(Connection& connection);
Result<snippets::Snippet> select_snippet_by_uuid(Connection& connection, std::string_view uuid);
// The snippet whose keyword is exactly `keyword`, enabled or not; none when no snippet has it.
Result<std::optional<snippets::Snippet>> select_snippet_by_keyword(Connection& connection,
                                                                   std::string_view keyword);

// How many snippets hold `keyword`, other than `except_uuid` when given.
Result<std::int64_t> count_keyword_holders(Connection& connection, std::string_view keyword,
                                           std::optional<std::string_view> except_uuid = std::nullopt);

Status insert_snippet_row(Connection& connection, const snippets::Snippet& snippet);
Status update_snippet_row(Connection& connection, const snippets::Snippet& snippet);
// Inserts each snippet unless its uuid or keyword is taken; failed rows are skipped. The
// indices (into `list`) of the rows inserted, or the failure to prepare.
Result<std::vector<std::size_t>> insert_new_snippet_rows(Connection& connection,
                                                         const std::vector<snippets::Snippet>& list);

Result<std::vector<snippets::SnippetSummary>> select_summaries(Connection& connection);
// Enabled snippets only; an empty search is no search.
Result<std::vector<snippets::SnippetSummary>> select_summaries_page(Connection& connection,
                                                                    std::int64_t limit, std::int64_t offset,
                                                                    const std::optional<std::string>& search);

enum class SnippetFlag { Favorite, Enabled };
Status set_snippet_flag(Connection& connection, SnippetFlag flag, bool value, std::string_view modified_at,
                        std::string_view uuid);
Status delete_snippet_row(Connection& connection, std::string_view uuid);
Status clear_snippet_embedding(Connection& connection, std::string_view uuid);

}  // namespace tavrelo::database
