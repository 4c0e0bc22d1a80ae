#include "database/snippets/snippet_rows.h"

#include <array>
#include <atomic>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "utils/log.h"

namespace tavrelo::database {

namespace {

using snippets::Snippet;
using snippets::SnippetSummary;

constexpr std::string_view kSnippetRowsLogTarget = "tavrelo_lib::database::snippets";

constexpr std::array<std::string_view, 23> kSnippetColumnNames{
    "uuid",         "name",          "keyword",          "snippet",
    "description",  "matching_mode", "case_sensitivity", "group_id",
    "enabled",      "created_at",    "modified_at",      "last_used_at",
    "ai_generated", "image_data",    "content_type",     "file_data",
    "file_path",    "file_type",     "app_whitelist",    "app_blacklist",
    "hotkey",       "is_favorite",   "attachments"};

constexpr std::array<std::string_view, 21> kSummaryColumnNames{"uuid",
                                                               "name",
                                                               "keyword",
                                                               "snippet",
                                                               "description",
                                                               "matching_mode",
                                                               "case_sensitivity",
                                                               "group_id",
                                                               "enabled",
                                                               "is_favorite",
                                                               "created_at",
                                                               "modified_at",
                                                               "last_used_at",
                                                               "ai_generated",
                                                               "content_type",
                                                               "file_path",
                                                               "file_type",
                                                               "app_whitelist",
                                                               "app_blacklist",
                                                               "hotkey",
                                                               "attachment_count"};

// The update statement's parameters: its 21 assignments, then the uuid of its WHERE clause.
constexpr std::array<std::string_view, 22> kUpdateParameterNames{
    "name",          "keyword",      "snippet",     "description", "matching_mode", "case_sensitivity",
    "group_id",      "enabled",      "is_favorite", "modified_at", "last_used_at",  "ai_generated",
    "image_data",    "content_type", "file_data",   "file_path",   "file_type",     "app_whitelist",
    "app_blacklist", "hotkey",       "attachments", "uuid"};

// The count the summary select computes; -1 stands for an attachments text that is not JSON.
std::uint32_t attachment_count_from(std::int64_t count) {
  if (count >= 0) return static_cast<std::uint32_t>(count);
  static std::atomic<bool> reported{false};
  if (!reported.exchange(true))
    log::warn(kSnippetRowsLogTarget,
              "A snippet's attachments text is not valid JSON; it is listed without attachments");
  return 0;
}

// The position of `name` in a column list; a name the list lacks does not compile.
template <std::size_t N>
constexpr int column_of(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<int>(i);
  throw "column not in the list";
}

// Reads the columns of one row. A required column that holds NULL reads as empty and is noted;
// the row then fails with the first such column in column order.
template <std::size_t N>
class RowReader {
 public:
  RowReader(const Statement& row, const std::array<std::string_view, N>& names) : row_(row), names_(names) {}

  std::string text(int column) {
    auto value = row_.column_optional_text(column);
    if (!value) {
      note_null(column);
      return {};
    }
    return std::move(*value);
  }
  std::optional<std::string> optional_text(int column) const { return row_.column_optional_text(column); }
  bool flag(int column) {
    if (row_.column_is_null(column)) {
      note_null(column);
      return false;
    }
    return row_.column_int64(column) != 0;
  }
  std::int64_t integer(int column) const {
    return row_.column_is_null(column) ? 0 : row_.column_int64(column);
  }

  Status status() const {
    if (first_null_ < 0) return {};
    return Error("Invalid column type Null at index: " + std::to_string(first_null_) +
                 ", name: " + std::string(names_[static_cast<std::size_t>(first_null_)]));
  }

 private:
  void note_null(int column) {
    if (first_null_ < 0 || column < first_null_) first_null_ = column;
  }

  const Statement& row_;
  const std::array<std::string_view, N>& names_;
  int first_null_ = -1;
};

// The fields both row shapes share, by the column names both lists use for them.
template <typename Record>
struct SharedFields {
  static constexpr std::array required_texts{std::pair{"uuid", &Record::uuid},
                                             std::pair{"name", &Record::name},
                                             std::pair{"keyword", &Record::keyword},
                                             std::pair{"snippet", &Record::snippet},
                                             std::pair{"description", &Record::description},
                                             std::pair{"created_at", &Record::created_at},
                                             std::pair{"modified_at", &Record::modified_at}};
  static constexpr std::array optional_texts{std::pair{"group_id", &Record::group_id},
                                             std::pair{"last_used_at", &Record::last_used_at},
                                             std::pair{"file_path", &Record::file_path},
                                             std::pair{"file_type", &Record::file_type},
                                             std::pair{"app_whitelist", &Record::app_whitelist},
                                             std::pair{"app_blacklist", &Record::app_blacklist},
                                             std::pair{"hotkey", &Record::hotkey}};
  static constexpr std::array flags{std::pair{"enabled", &Record::enabled},
                                    std::pair{"is_favorite", &Record::is_favorite},
                                    std::pair{"ai_generated", &Record::ai_generated}};
};

// The fields only a full row has.
constexpr std::array kFullRowOnlyTexts{std::pair{"image_data", &Snippet::image_data},
                                       std::pair{"file_data", &Snippet::file_data},
                                       std::pair{"attachments", &Snippet::attachments}};

// The columns of `fields` (name, member) as (position in kNames, member), found at compile time.
template <const auto& kNames, std::size_t M, typename Member>
consteval auto positioned(const std::array<std::pair<const char*, Member>, M>& fields) {
  std::array<std::pair<int, Member>, M> out{};
  for (std::size_t i = 0; i < M; ++i) out[i] = {column_of(kNames, fields[i].first), fields[i].second};
  return out;
}

// One mapper for both row shapes: each field comes from the column of the same name in the
// shape's own column list; the fields only one shape has are read after the shared ones.
template <typename Record, const auto& kNames>
Result<Record> record_from_row(const Statement& row) {
  using Shared = SharedFields<Record>;
  static constexpr auto kRequiredTexts = positioned<kNames>(Shared::required_texts);
  static constexpr auto kOptionalTexts = positioned<kNames>(Shared::optional_texts);
  static constexpr auto kFlags = positioned<kNames>(Shared::flags);
  // Evaluated at compile time, so a name missing from the list does not compile.
  static constexpr auto at = [](std::string_view name) { return column_of(kNames, name); };
  static constexpr int kMatchingMode = at("matching_mode");
  static constexpr int kCaseSensitivity = at("case_sensitivity");
  static constexpr int kContentType = at("content_type");

  RowReader reader(row, kNames);
  Record r;
  for (const auto& [column, member] : kRequiredTexts) r.*member = reader.text(column);
  for (const auto& [column, member] : kOptionalTexts) r.*member = reader.optional_text(column);
  for (const auto& [column, member] : kFlags) r.*member = reader.flag(column);
  r.matching_mode = snippets::parse_matching_mode(row.column_text(kMatchingMode));
  r.case_sensitivity = snippets::parse_case_sensitivity(row.column_text(kCaseSensitivity));
  r.content_type = snippets::parse_content_type(row.column_text(kContentType));
  if constexpr (std::is_same_v<Record, Snippet>) {
    static constexpr auto kFullRowOnly = positioned<kNames>(kFullRowOnlyTexts);
    for (const auto& [column, member] : kFullRowOnly) r.*member = reader.optional_text(column);
  } else {
    static constexpr int kAttachmentCount = at("attachment_count");
    r.attachment_count = attachment_count_from(reader.integer(kAttachmentCount));
  }
  TAVRELO_TRY(reader.status());
  return r;
}

// Binds the value of the snippet's column `column` as parameter `index`, by the binding rules of
// every write: texts as TEXT, absent values as NULL, flags as 1 and 0, enumerations as their names.
Status bind_column(Statement& statement, int index, const Snippet& snippet, std::string_view column) {
  using Shared = SharedFields<Snippet>;
  for (const auto& [name, member] : Shared::required_texts)
    if (column == name) return statement.bind_text(index, snippet.*member);
  for (const auto& [name, member] : Shared::optional_texts)
    if (column == name) return statement.bind_optional_text(index, snippet.*member);
  for (const auto& [name, member] : kFullRowOnlyTexts)
    if (column == name) return statement.bind_optional_text(index, snippet.*member);
  for (const auto& [name, member] : Shared::flags)
    if (column == name) return statement.bind_int64(index, snippet.*member ? 1 : 0);
  if (column == "matching_mode") return statement.bind_text(index, snippets::to_text(snippet.matching_mode));
  if (column == "case_sensitivity")
    return statement.bind_text(index, snippets::to_text(snippet.case_sensitivity));
  if (column == "content_type") return statement.bind_text(index, snippets::to_text(snippet.content_type));
  return Error("No snippet column named " + std::string(column));
}

// Binds the columns named by `order` as parameters 1, 2, ...
template <std::size_t N>
Status bind_in_order(Statement& statement, const Snippet& snippet,
                     const std::array<std::string_view, N>& order) {
  for (std::size_t i = 0; i < N; ++i)
    TAVRELO_TRY(bind_column(statement, static_cast<int>(i) + 1, snippet, order[i]));
  return {};
}

}  // namespace

Result<Snippet> snippet_from_row(const Statement& row) {
  return record_from_row<Snippet, kSnippetColumnNames>(row);
}

Result<SnippetSummary> summary_from_row(const Statement& row) {
  return record_from_row<SnippetSummary, kSummaryColumnNames>(row);
}

Status bind_snippet_columns(Statement& statement, const Snippet& snippet) {
  return bind_in_order(statement, snippet, kSnippetColumnNames);
}

Status bind_snippet_update(Statement& statement, const Snippet& snippet) {
  return bind_in_order(statement, snippet, kUpdateParameterNames);
}

}  // namespace tavrelo::database
