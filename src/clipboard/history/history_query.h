#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "clipboard/history/history_entry.h"
#include "clipboard/history/history_search_index.h"
#include "database/connection.h"
#include "utils/result.h"

namespace tavrelo::clipboard {

// Shown in place of a protected value that cannot be opened.
inline constexpr std::string_view kDecryptionFailed = "[decryption failed]";
// The export asks for every row.
inline constexpr std::int64_t kEveryRow = INT64_MAX;

struct HistoryPageQuery {
  std::optional<ClipboardFilter> filter;
  std::int64_t limit = 50;  // negative: no limit
  std::int64_t offset = 0;
  std::optional<std::string> search;  // a LIKE pattern body: "%" and "_" stay wildcards
  bool include_images = false;
  bool decrypt = true;
};

// The page statement and its parameters (?1, ?2, … in order), built from fixed fragments only.
struct HistoryStatement {
  std::string sql;
  std::vector<std::variant<std::string, std::int64_t>> parameters;
};

// `narrowing`, a query of the clipboard search index that every LIKE match satisfies, makes the
// statement read only the rows the index names; the LIKE test still decides which of them match.
// Such a statement has no LIMIT and OFFSET: its reader cuts the page.
HistoryStatement build_history_statement(const HistoryPageQuery& query,
                                         const std::optional<std::string>& narrowing = std::nullopt);

// One page of the history in statement order, with each entry's tags; protected values opened
// when `decrypt` is set. Two statements whatever the page size, and for a search of three
// characters or more up to three more that choose how to read it (see SearchLimits); any error
// fails the whole call.
Result<std::vector<ClipboardEntry>> list_clipboard_history(const HistoryPageQuery& query,
                                                           const SearchLimits& limits = {});

// One row read in the history's column order: id, content, content_type, source_app, created_at,
// image_data, is_favorite, html_content, source_app_path, tags, pinned_order, use_count,
// content_hash. The tags column is left to the caller.
Result<ClipboardEntry> map_history_row(const database::Statement& row);
// A protected value opened in place; "[decryption failed]" when it cannot be.
void open_protected_content(ClipboardEntry& entry);

// The form every reader but the export uses.
Result<std::vector<ClipboardEntry>> list_clipboard_history_decrypted(std::optional<ClipboardFilter> filter,
                                                                     std::int64_t limit, std::int64_t offset,
                                                                     std::optional<std::string> search,
                                                                     bool include_images);

}  // namespace tavrelo::clipboard
