#pragma once

// Room src/snippets: the snippet library. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/connection.h"
#include "snippet_engine/types/snippet.h"
#include "snippet_engine/types/snippet_summary.h"
#include "utils/result.h"

// The snippet store over the shared connection: every operation fails with "Database not
// initialized" before storage is up. Writes check keyword uniqueness with the pages' messages and,
// once the row is written, dismiss matching recommendations and record a usage event under the
// same lock, then (after the lock) clear the trigger snapshot and mark sensitive text.
namespace tavrelo::services {

Result<std::vector<snippets::Snippet>> get_all_snippets();
// "Query returned no rows" for an unknown uuid.
Result<snippets::Snippet> fetch_snippet_by_uuid(std::string_view uuid);
// The snippet whose keyword is exactly `keyword` (disabled ones too); none when there is none.
Result<std::optional<snippets::Snippet>> find_snippet_by_keyword(std::string_view keyword);

// "A snippet with keyword '<k>' already exists." on a clash.
Status insert_snippet(const snippets::Snippet& snippet);
// "Another snippet already uses keyword '<k>'." on a clash; an unknown uuid changes nothing.
Status update_snippet(const snippets::Snippet& snippet);
// The same two writes for a caller that holds the connection (see SnippetWriteBatch): the check,
// the row and what follows it under the lock, but not the work after the lock.
Status insert_snippet(database::Connection& connection, const snippets::Snippet& snippet);
Status update_snippet(database::Connection& connection, const snippets::Snippet& snippet);
// Inserts the snippets whose uuid and keyword are both new, in one transaction; the count.
Result<std::int64_t> restore_snippets(const std::vector<snippets::Snippet>& list);
// The parts of that restore for a caller that holds the connection inside its own transaction:
// the inserts (the indices of the rows written), the usage events once the rows are written (in a
// transaction of their own), and, after the lock is released, the sensitive-text marks and the
// trigger snapshot.
Result<std::vector<std::size_t>> insert_restored_snippets(database::Connection& connection,
                                                          const std::vector<snippets::Snippet>& list);
void record_restored_snippets(database::Connection& connection, const std::vector<snippets::Snippet>& list,
                              const std::vector<std::size_t>& inserted);
void finish_restored_snippets(const std::vector<snippets::Snippet>& list,
                              const std::vector<std::size_t>& inserted);

Result<std::vector<snippets::SnippetSummary>> list_snippet_summaries();
Result<std::vector<snippets::SnippetSummary>> list_snippet_summaries_page(
    std::int64_t limit, std::int64_t offset, const std::optional<std::string>& search);

std::string insert_keyword_clash_text(std::string_view keyword);
std::string update_keyword_clash_text(std::string_view keyword);

}  // namespace tavrelo::services
