#include "backup/library_replacement.h"

#include "backup/restored_settings.h"
#include "database/groups/group_queries.h"
#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "embeddings/vector_cache.h"
#include "snippets/snippet_list_caches.h"
#include "snippets/snippet_store.h"

namespace tavrelo::backup {

namespace {

using database::Connection;

constexpr std::string_view kClearLibrary = "DELETE FROM snippets; DELETE FROM groups;";
constexpr std::string_view kSelectPreferenceRows = "SELECT key, value FROM preferences";

}  // namespace

Result<std::vector<PreferenceRow>> read_stored_preference_rows() {
  return database::shared_connection().with_connection(
      [](Connection& connection) -> Result<std::vector<PreferenceRow>> {
        TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(kSelectPreferenceRows));
        std::vector<PreferenceRow> rows;
        while (true) {
          TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
          if (!has_row) break;
          rows.emplace_back(statement.column_text(0), statement.column_text(1));
        }
        return rows;
      });
}

Result<RestoredCounts> replace_library(const BackupData& data) {
  // Asked before the connection is taken: the addresses' dialog waits for the user.
  const auto preferences = restorable_preferences(data.preferences);
  RestoredCounts counts;
  std::vector<std::size_t> inserted;
  TAVRELO_TRY(database::shared_connection().with_connection([&](Connection& connection) -> Status {
    TAVRELO_TRY(database::in_transaction(connection, [&]() -> Status {
      TAVRELO_TRY(connection.execute(kClearLibrary));
      TAVRELO_ASSIGN_OR_RETURN(counts.groups, database::insert_new_group_rows(connection, data.groups));
      TAVRELO_ASSIGN_OR_RETURN(inserted, services::insert_restored_snippets(connection, data.snippets));
      return database::restore_preferences(connection, preferences);
    }));
    services::record_restored_snippets(connection, data.snippets, inserted);
    return {};
  }));
  counts.snippets = static_cast<std::int64_t>(inserted.size());
  services::finish_restored_snippets(data.snippets, inserted);
  services::invalidate_snippet_list_cache();
  services::invalidate_group_list_cache();
  embeddings::embedding_cache().clear();
  return counts;
}

}  // namespace tavrelo::backup
