#include "clipboard/history/history_query.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "clipboard/history/history_search_index.h"
#include "clipboard/history/history_time_range.h"
#include "database/shared_connection.h"
#include "sensitive_detector/protection.h"
#include "utils/json.h"

namespace tavrelo::clipboard {

namespace {

using database::Connection;
using database::Statement;

constexpr std::string_view kSelectHead =
    "SELECT ch.id, ch.content, ch.content_type, ch.source_app, ch.created_at, ";
constexpr std::string_view kSelectTail =
    ", ch.is_favorite, ch.html_content, ch.source_app_path, NULL AS tags, ch.pinned_order, "
    "ch.use_count, ch.content_hash FROM ";
constexpr std::string_view kHistory = "clipboard_history ch";
constexpr std::string_view kNoCondition = " WHERE 1=1";
// The candidates stay the outer loop (CROSS JOIN), each read by its id; a join, unlike an IN
// list, needs no temporary table, whose set-up costs more than reading a few rows.
constexpr std::string_view kCandidatesJoined =
    ") AS candidate CROSS JOIN clipboard_history ch ON ch.id = candidate.id";
// Each entry's tags in one statement whatever the page size, again without a temporary table.
constexpr std::string_view kPageTags =
    "SELECT tag.entry_id, tag.tag FROM json_each(?1) AS page CROSS JOIN clipboard_entry_tags AS tag "
    "ON tag.entry_id = page.value";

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
    statement_.sql.append(prefix)
        .append("?")
        .append(std::to_string(statement_.parameters.size()))
        .append(suffix);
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

// The tag test as a list for the scan, which SQLite then starts from the tagged rows, and row by
// row for a narrowed statement, which starts from its candidates and so needs no temporary table
// of the list.
constexpr std::string_view kTaggedListed =
    " AND ch.id IN (SELECT entry_id FROM clipboard_entry_tags WHERE tag = ";
constexpr std::string_view kTaggedRow =
    " AND EXISTS (SELECT 1 FROM clipboard_entry_tags WHERE entry_id = ch.id AND tag = ";

void add_filter_conditions(StatementBuilder& builder, const ClipboardFilter& filter, bool narrowed) {
  if (present(filter.content_type)) builder.condition(" AND ch.content_type = ", *filter.content_type);
  if (present(filter.source_app)) builder.condition(" AND ch.source_app = ", *filter.source_app);
  // Both sides in SQLite's canonical UTC form: stored times and the bound may be written in
  // different (equally valid) forms, and a text comparison of those misplaces up to a day.
  if (auto bound = time_range_lower_bound(filter.time_range.value_or(""), process_clock().now()))
    builder.condition(" AND datetime(ch.created_at) >= datetime(", *bound, ")");
  if (filter.min_use_count) builder.condition(" AND ch.use_count >= ", *filter.min_use_count);
  if (present(filter.tag)) builder.condition(narrowed ? kTaggedRow : kTaggedListed, *filter.tag, ")");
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

Status attach_tags(Connection& connection, std::vector<ClipboardEntry>& page) {
  Json ids = Json::array();
  std::unordered_map<std::int64_t, std::size_t> position;
  for (std::size_t i = 0; i < page.size(); ++i) {
    ids.push_back(page[i].id);
    position.emplace(page[i].id, i);
  }
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(kPageTags));
  TAVRELO_TRY(statement.bind_text(1, ids.dump()));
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

// A page, unless the scan budget stopped its statement first.
struct BudgetedPage {
  std::vector<ClipboardEntry> entries;
  bool stopped = false;
};

Result<BudgetedPage> read_page(Connection& connection, const HistoryPageQuery& query,
                               const std::optional<std::string>& narrowing,
                               std::optional<std::int64_t> scan_instructions = std::nullopt) {
  const HistoryStatement built = build_history_statement(query, narrowing);
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(built.sql));
  TAVRELO_TRY(bind_all(statement, built));
  // A narrowed statement sorts its candidates without LIMIT, which SQLite would otherwise keep in
  // a temporary table; its page is cut here as LIMIT and OFFSET would cut it.
  std::int64_t skip = narrowing ? std::max<std::int64_t>(query.offset, 0) : 0;
  const std::int64_t wanted = narrowing && query.limit >= 0 ? query.limit : INT64_MAX;
  std::vector<ClipboardEntry> page;
  {
    std::optional<ScanBudget> budget;
    if (scan_instructions) budget.emplace(connection, *scan_instructions);
    while (static_cast<std::int64_t>(page.size()) < wanted) {
      auto has_row = statement.step();
      if (!has_row.ok() && budget && budget->spent()) return BudgetedPage{.stopped = true};
      TAVRELO_TRY(has_row);
      if (!*has_row) break;
      if (skip > 0) {
        --skip;
        continue;
      }
      TAVRELO_ASSIGN_OR_RETURN(ClipboardEntry entry, map_history_row(statement));
      if (query.decrypt) open_protected_content(entry);
      page.push_back(std::move(entry));
    }
  }
  if (!page.empty()) TAVRELO_TRY(attach_tags(connection, page));
  return BudgetedPage{.entries = std::move(page)};
}

Result<std::vector<ClipboardEntry>> read_whole_page(Connection& connection, const HistoryPageQuery& query,
                                                    const std::optional<std::string>& narrowing) {
  TAVRELO_ASSIGN_OR_RETURN(BudgetedPage page, read_page(connection, query, narrowing));
  return std::move(page.entries);
}

// Few candidates: read them. Many: the scan in result order, which a term found all over the
// history ends early, and when it does not, the candidates after all unless there are so many
// that the scan costs less. Each way gives the page of the plain scan.
Result<std::vector<ClipboardEntry>> search_page(Connection& connection, const HistoryPageQuery& query,
                                                const SearchLimits& limits) {
  const auto trigrams = trigram_query(*query.search);
  if (!trigrams) return read_whole_page(connection, query, std::nullopt);
  const auto few = count_candidates(connection, *trigrams, limits.few_candidates);
  if (!few) return read_whole_page(connection, query, std::nullopt);
  if (*few <= limits.few_candidates) return read_whole_page(connection, query, trigrams);
  TAVRELO_ASSIGN_OR_RETURN(BudgetedPage scanned,
                           read_page(connection, query, std::nullopt, limits.scan_instructions));
  if (!scanned.stopped) return std::move(scanned.entries);
  const auto many = count_candidates(connection, *trigrams, limits.many_candidates);
  const bool read_candidates = many && *many <= limits.many_candidates;
  return read_whole_page(connection, query, read_candidates ? trigrams : std::nullopt);
}

}  // namespace

Result<ClipboardEntry> map_history_row(const Statement& row) {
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

HistoryStatement build_history_statement(const HistoryPageQuery& query,
                                         const std::optional<std::string>& narrowing) {
  StatementBuilder builder(kSelectHead);
  builder.append(query.include_images ? "ch.image_data" : "NULL");
  builder.append(kSelectTail);
  const bool narrowed = present(query.search) && narrowing;
  if (narrowed)
    builder.condition("(" + std::string(kCandidatesBeforeQuery), *narrowing,
                      std::string(kCandidatesAfterQuery) + std::string(kCandidatesJoined));
  else
    builder.append(kHistory);
  builder.append(kNoCondition);
  if (present(query.search)) builder.condition(" AND ch.content LIKE ", "%" + *query.search + "%");
  if (query.filter) add_filter_conditions(builder, *query.filter, narrowed);
  builder.append(kFavouritesAndPinsFirst);
  builder.append(order_tail(query.filter));
  if (narrowed) return builder.take();  // paged while read: see read_page
  builder.condition(" LIMIT ", query.limit);
  builder.condition(" OFFSET ", query.offset);
  return builder.take();
}

Result<std::vector<ClipboardEntry>> list_clipboard_history(const HistoryPageQuery& query,
                                                           const SearchLimits& limits) {
  return database::shared_connection().with_connection(
      [&](Connection& connection) -> Result<std::vector<ClipboardEntry>> {
        if (present(query.search)) return search_page(connection, query, limits);
        return read_whole_page(connection, query, std::nullopt);
      });
}

Result<std::vector<ClipboardEntry>> list_clipboard_history_decrypted(std::optional<ClipboardFilter> filter,
                                                                     std::int64_t limit, std::int64_t offset,
                                                                     std::optional<std::string> search,
                                                                     bool include_images) {
  return list_clipboard_history({std::move(filter), limit, offset, std::move(search), include_images, true});
}

}  // namespace tavrelo::clipboard
