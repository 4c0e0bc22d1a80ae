#include "clipboard/history_query.h"

#include <string_view>
#include <unordered_map>

#include "clipboard/history_search_index.h"
#include "clipboard/history_time_range.h"
#include "database/shared_connection.h"
#include "sensitive_detector/protection.h"

namespace tavrelo::clipboard {

namespace {

using database::Connection;
using database::Statement;

constexpr std::string_view kSelectHead =
    "SELECT ch.id, ch.content, ch.content_type, ch.source_app, ch.created_at, ";
constexpr std::string_view kSelectTail =
    ", ch.is_favorite, ch.html_content, ch.source_app_path, NULL AS tags, ch.pinned_order, "
    "ch.use_count, ch.content_hash FROM clipboard_history ch WHERE 1=1";

constexpr std::string_view kFavouritesAndPinsFirst = " ORDER BY ch.is_favorite DESC, ch.pinned_order ASC";
constexpr std::string_view kNewestFirst = ", ch.created_at DESC, ch.id DESC";
constexpr std::string_view kOldestFirst = ", ch.created_at ASC, ch.id ASC";
constexpr std::string_view kMostUsedFirst = ", ch.use_count DESC, ch.created_at DESC, ch.id DESC";

enum Column {
  kId,
  kContent,
  kContentType,
  kSourceApp,
  kCreatedAt,
  kImageData,
  kIsFavorite,
  kHtml,
  kAppPath,
  kTags,
  kPinnedOrder,
  kUseCount,
  kContentHash
};

class StatementBuilder {
 public:
  explicit StatementBuilder(std::string_view head) : statement_{std::string(head), {}} {}

  template <typename Value>
  void condition(std::string_view prefix, Value value, std::string_view suffix = "") {
    statement_.parameters.emplace_back(std::move(value));
    statement_.sql.append(prefix).append("?" + std::to_string(statement_.parameters.size())).append(suffix);
  }
  void append(std::string_view text) { statement_.sql.append(text); }
  HistoryStatement take() { return std::move(statement_); }

 private:
  HistoryStatement statement_;
};

bool present(const std::optional<std::string>& text) {
  return text && !text->empty();
}

std::string_view order_tail(const std::optional<ClipboardFilter>& filter) {
  if (!filter || !filter->sort_by) return kNewestFirst;
  if (*filter->sort_by == "date_asc") return kOldestFirst;
  if (*filter->sort_by == "usage_desc") return kMostUsedFirst;
  return kNewestFirst;
}

void add_filter_conditions(StatementBuilder& builder, const ClipboardFilter& filter) {
  if (present(filter.content_type)) builder.condition(" AND ch.content_type = ", *filter.content_type);
  if (present(filter.source_app)) builder.condition(" AND ch.source_app = ", *filter.source_app);
  // Both sides in SQLite's canonical UTC form: stored times and the bound may be written in
  // different (equally valid) forms, and a text comparison of those misplaces up to a day.
  if (auto bound = time_range_lower_bound(filter.time_range.value_or(""), process_clock().now()))
    builder.condition(" AND datetime(ch.created_at) >= datetime(", *bound, ")");
  if (filter.min_use_count) builder.condition(" AND ch.use_count >= ", *filter.min_use_count);
  if (present(filter.tag))
    builder.condition(" AND ch.id IN (SELECT entry_id FROM clipboard_entry_tags WHERE tag = ", *filter.tag,
                      ")");
}

Status bind_all(Statement& statement, const HistoryStatement& built) {
  int index = 1;
  for (const auto& parameter : built.parameters) {
    const Status bound = std::holds_alternative<std::string>(parameter)
                             ? statement.bind_text(index, std::get<std::string>(parameter))
                             : statement.bind_int64(index, std::get<std::int64_t>(parameter));
    TAVRELO_TRY(bound);
    ++index;
  }
  return {};
}

Result<std::string> required_text(const Statement& statement, int column, std::string_view name) {
  if (statement.column_is_null(column))
    return Error("Invalid column type Null at index: " + std::to_string(column) +
                 ", name: " + std::string(name));
  return statement.column_text(column);
}

Result<ClipboardEntry> map_row(const Statement& row) {
  ClipboardEntry entry;
  entry.id = row.column_int64(kId);
  TAVRELO_ASSIGN_OR_RETURN(entry.content, required_text(row, kContent, "content"));
  TAVRELO_ASSIGN_OR_RETURN(entry.content_type, required_text(row, kContentType, "content_type"));
  entry.source_app = row.column_optional_text(kSourceApp);
  TAVRELO_ASSIGN_OR_RETURN(entry.created_at, required_text(row, kCreatedAt, "created_at"));
  entry.image_data = row.column_optional_text(kImageData);
  entry.is_favorite = static_cast<std::int32_t>(row.column_int64(kIsFavorite)) != 0;
  entry.html_content = row.column_optional_text(kHtml);
  entry.source_app_path = row.column_optional_text(kAppPath);
  entry.pinned_order = row.column_int64(kPinnedOrder);
  entry.use_count = row.column_int64(kUseCount);
  entry.content_hash = row.column_text(kContentHash);
  return entry;
}

void open_protected_content(ClipboardEntry& entry) {
  if (!sensitive_detector::is_dpapi_protected(entry.content)) return;
  auto plain = sensitive_detector::dpapi_unprotect(entry.content);
  entry.content = plain ? std::move(*plain) : std::string(kDecryptionFailed);
}

Status attach_tags(Connection& connection, std::vector<ClipboardEntry>& page) {
  std::string sql = "SELECT entry_id, tag FROM clipboard_entry_tags WHERE entry_id IN (";
  std::unordered_map<std::int64_t, std::size_t> position;
  for (std::size_t i = 0; i < page.size(); ++i) {
    if (i) sql += ',';
    sql += std::to_string(page[i].id);  // integers read back from the page itself
    position.emplace(page[i].id, i);
  }
  sql += ')';
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(sql));
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
    if (!has_row) return {};
    const auto found = position.find(statement.column_int64(0));
    if (found == position.end()) continue;
    auto& tags = page[found->second].tags;
    if (!tags) tags.emplace();
    tags->push_back(statement.column_text(1));
  }
}

}  // namespace

HistoryStatement build_history_statement(const HistoryPageQuery& query,
                                         const std::optional<std::string>& narrowing) {
  StatementBuilder builder(kSelectHead);
  builder.append(query.include_images ? "ch.image_data" : "NULL");
  builder.append(kSelectTail);
  if (present(query.search)) {
    builder.condition(" AND ch.content LIKE ", "%" + *query.search + "%");
    if (narrowing)
      builder.condition(" AND ch.id IN (" + std::string(kCandidatesBeforeQuery), *narrowing,
                        std::string(kCandidatesAfterQuery) + ")");
  }
  if (query.filter) add_filter_conditions(builder, *query.filter);
  builder.append(kFavouritesAndPinsFirst);
  builder.append(order_tail(query.filter));
  builder.condition(" LIMIT ", query.limit);
  builder.condition(" OFFSET ", query.offset);
  return builder.take();
}

Result<std::vector<ClipboardEntry>> list_clipboard_history(const HistoryPageQuery& query) {
  return database::shared_connection().with_connection(
      [&](Connection& connection) -> Result<std::vector<ClipboardEntry>> {
        const std::optional<std::string> narrowing =
            present(query.search) ? narrowing_query(connection, *query.search) : std::nullopt;
        const HistoryStatement built = build_history_statement(query, narrowing);
        TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(built.sql));
        TAVRELO_TRY(bind_all(statement, built));
        std::vector<ClipboardEntry> page;
        for (;;) {
          TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
          if (!has_row) break;
          TAVRELO_ASSIGN_OR_RETURN(ClipboardEntry entry, map_row(statement));
          if (query.decrypt) open_protected_content(entry);
          page.push_back(std::move(entry));
        }
        if (!page.empty()) TAVRELO_TRY(attach_tags(connection, page));
        return page;
      });
}

Result<std::vector<ClipboardEntry>> list_clipboard_history_decrypted(std::optional<ClipboardFilter> filter,
                                                                     std::int64_t limit, std::int64_t offset,
                                                                     std::optional<std::string> search,
                                                                     bool include_images) {
  return list_clipboard_history({std::move(filter), limit, offset, std::move(search), include_images, true});
}

}  // namespace tavrelo::clipboard
