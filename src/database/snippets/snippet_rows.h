#pragma once

#include "database/connection.h"
#include "snippet_engine/types/snippet.h"
#include "snippet_engine/types/snippet_summary.h"
#include "utils/result.h"

// Row mapping (lenient about enumeration texts, strict about required columns) and parameter
// binding of the snippets table.
namespace tavrelo::database {

// A row whose columns are the full column list, in its order.
Result<snippets::Snippet> snippet_from_row(const Statement& row);
// A row of the summary select; a malformed attachment list reads as none.
Result<snippets::SnippetSummary> summary_from_row(const Statement& row);

// The 23 values in column-list order (?1 … ?23).
Status bind_snippet_columns(Statement& statement, const snippets::Snippet& snippet);
// The update statement's 21 assignments (?1 … ?21) and the uuid (?22).
Status bind_snippet_update(Statement& statement, const snippets::Snippet& snippet);

}  // namespace tavrelo::database
