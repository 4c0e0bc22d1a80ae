#include "snippets/attachment_migration.h"

#include <map>
#include <string>
#include <vector>

#include "database/shared_connection.h"
#include "database/snippets/recommendation_dismissal.h"
#include "database/snippets/snippet_analytics.h"
#include "database/snippets/snippet_queries.h"
#include "snippets/attachment_paths.h"
#include "snippets/attachment_service.h"
#include "snippets/snippet_hooks.h"
#include "snippets/snippet_store.h"
#include "snippets/trigger_snapshot.h"
#include "utils/base64.h"
#include "utils/log.h"

namespace tavrelo::services {

namespace {

using database::Connection;
using database::Statement;
using snippets::Snippet;

constexpr std::string_view kMigrationTarget = "tavrelo_lib::services::snippet_migration";
constexpr std::string_view kStartupTarget = "tavrelo_lib::database::migrations";

std::string migrated_file_name(const std::optional<std::string>& file_type) {
  return file_type ? "file." + *file_type : "file";
}

// Writes each inline file and returns the changed copies; the first failure ends it.
Result<std::vector<Snippet>> move_inline_files(const std::vector<Snippet>& all) {
  std::vector<Snippet> changed;
  for (const auto& snippet : all) {
    if (!snippet.file_data || snippet.file_path) continue;
    auto bytes = base64_decode(*snippet.file_data);
    if (!bytes.ok())
      return Error("Failed to decode file_data for snippet " + snippet.uuid + ": " + bytes.error_text());
    auto stored = store_attachment_bytes(snippet.uuid, migrated_file_name(snippet.file_type), *bytes);
    if (!stored.ok())
      return Error("Failed to copy attachment for " + snippet.uuid + ": " + stored.error_text());
    Snippet copy = snippet;
    copy.file_path = std::move(stored).value();
    copy.file_data.reset();
    changed.push_back(std::move(copy));
    log::info(kMigrationTarget, "Migrated attachment for snippet (" + snippet.uuid + ")");
  }
  return changed;
}

Status check_batch_keywords(Connection& connection, const std::vector<Snippet>& changed) {
  std::map<std::string, std::string> owners;
  for (const auto& snippet : changed) {
    if (snippet.keyword.empty()) continue;
    auto [owner, added] = owners.emplace(snippet.keyword, snippet.uuid);
    if (!added && owner->second != snippet.uuid) return Error(update_keyword_clash_text(snippet.keyword));
  }
  for (const auto& [keyword, uuid] : owners) {
    auto holders = database::count_keyword_holders(connection, keyword, uuid);
    if (!holders.ok()) return holders.error();
    if (*holders > 0) return Error(update_keyword_clash_text(keyword));
  }
  return {};
}

Status write_migrated_batch(Connection& connection, const std::vector<Snippet>& changed) {
  TAVRELO_TRY(check_batch_keywords(connection, changed));
  return database::in_transaction(connection, [&]() -> Status {
    std::vector<std::string> texts;
    for (const auto& snippet : changed) {
      TAVRELO_TRY(database::update_snippet_row(connection, snippet));
      database::record_snippet_saved_event(connection, snippet, database::AnalyticsAction::SnippetUpdated);
      texts.push_back(snippet.snippet);
    }
    return database::dismiss_matching_recommendations(
        connection, texts, [](std::string_view text) { return mask_sensitive_text(text); });
  });
}

struct InlineRow {
  std::string uuid;
  std::string file_data;
  std::optional<std::string> file_type;
};

Result<std::vector<InlineRow>> inline_rows(Connection& connection) {
  TAVRELO_ASSIGN_OR_RETURN(Statement select,
                           connection.prepare("SELECT uuid, file_data, file_type FROM snippets WHERE "
                                              "file_data IS NOT NULL AND file_path IS NULL"));
  std::vector<InlineRow> rows;
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(bool has_row, select.step());
    if (!has_row) return rows;
    rows.push_back({select.column_text(0), select.column_text(1), select.column_optional_text(2)});
  }
}

}  // namespace

Result<std::int64_t> migrate_attachments_to_storage() {
  TAVRELO_ASSIGN_OR_RETURN(auto all, get_all_snippets());
  TAVRELO_ASSIGN_OR_RETURN(auto changed, move_inline_files(all));
  if (changed.empty()) return std::int64_t{0};
  auto written = database::shared_connection().with_connection(
      [&](Connection& connection) { return write_migrated_batch(connection, changed); });
  if (!written.ok()) return Error("Failed to batch update migrated snippets: " + written.error_text());
  invalidate_trigger_snippet_cache();
  for (const auto& snippet : changed) auto_blur_if_sensitive(snippet.uuid, snippet.snippet);
  return static_cast<std::int64_t>(changed.size());
}

Status migrate_inline_attachments_at_startup(Connection& connection, const std::filesystem::path& data_dir) {
  TAVRELO_ASSIGN_OR_RETURN(auto rows, inline_rows(connection));
  const auto root = attachments_dir_in(data_dir);
  for (const auto& row : rows) {
    auto bytes = base64_decode(row.file_data);
    // One damaged row must not cost the program its database: it keeps its data for a later
    // start (or a repair) and the others still move.
    if (!bytes.ok()) {
      log::warn(kStartupTarget, "Failed to decode file_data for " + row.uuid + ": " + bytes.error_text() +
                                    "; the row keeps its inline data");
      continue;
    }
    TAVRELO_ASSIGN_OR_RETURN(
        std::string stored,
        store_attachment_bytes_in(root, row.uuid, migrated_file_name(row.file_type), *bytes));
    TAVRELO_ASSIGN_OR_RETURN(
        Statement update,
        connection.prepare("UPDATE snippets SET file_path = ?1, file_data = NULL WHERE uuid = ?2"));
    TAVRELO_TRY(update.bind_text(1, stored));
    TAVRELO_TRY(update.bind_text(2, row.uuid));
    TAVRELO_TRY(update.run());
    log::info(kStartupTarget, "Migrated attachment for snippet: " + row.uuid);
  }
  return {};
}

}  // namespace tavrelo::services
