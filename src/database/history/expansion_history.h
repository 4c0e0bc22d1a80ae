#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "database/connection.h"
#include "utils/json_record.h"
#include "utils/result.h"

// Rows of `snippet_history` (expanded texts and the snippet they came from) on a connection
// whose lock the caller holds.
namespace tavrelo::database {

struct SnippetHistoryEntry {
  std::int64_t id = 0;
  std::optional<std::string> snippet_uuid;
  std::string snippet_name;
  std::optional<std::string> snippet_keyword;
  std::string expanded_text;
  std::string content_type;
  std::optional<std::string> source_app;
  std::string created_at;

  bool operator==(const SnippetHistoryEntry&) const = default;
};

// Newest first.
Result<std::vector<SnippetHistoryEntry>> select_recent_history(Connection& connection, std::int64_t limit);
// Rows whose expanded text, name or keyword is LIKE `pattern`; newest first.
Result<std::vector<SnippetHistoryEntry>> select_history_like(Connection& connection, std::string_view pattern,
                                                             std::int64_t limit);
// The rows with these ids, in the order of `ids` (ids without a row are left out).
Result<std::vector<SnippetHistoryEntry>> select_history_by_ids(Connection& connection,
                                                               const std::vector<std::int64_t>& ids);
Status delete_history_entry(Connection& connection, std::int64_t id);
// Deletes every row, then gives the space back (a failure of that second step is ignored).
Status clear_history(Connection& connection);

}  // namespace tavrelo::database

namespace tavrelo::json {

template <>
struct RecordTraits<database::SnippetHistoryEntry> {
  using R = database::SnippetHistoryEntry;
  static constexpr std::string_view name = "SnippetHistoryEntry";
  static auto fields() {
    return std::make_tuple(field("id", &R::id), field("snippet_uuid", &R::snippet_uuid),
                           field("snippet_name", &R::snippet_name),
                           field("snippet_keyword", &R::snippet_keyword),
                           field("expanded_text", &R::expanded_text), field("content_type", &R::content_type),
                           field("source_app", &R::source_app), field("created_at", &R::created_at));
  }
};

}  // namespace tavrelo::json
