#include "embeddings/embedding_stats.h"

#include <string_view>

#include "database/shared_connection.h"
#include "embeddings/embed_worker_control.h"
#include "snippets/snippet_store.h"

namespace tavrelo::embeddings {

namespace {

Result<std::int64_t> count(database::Connection& connection, std::string_view sql) {
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(sql));
  TAVRELO_ASSIGN_OR_RETURN(const bool has_row, statement.step());
  return has_row ? statement.column_int64(0) : 0;
}

}  // namespace

Result<BackgroundEmbedStats> background_embedding_stats() {
  return database::shared_connection().with_connection(
      [](database::Connection& connection) -> Result<BackgroundEmbedStats> {
        BackgroundEmbedStats stats;
        TAVRELO_ASSIGN_OR_RETURN(stats.clipboard_total,
                                 count(connection, "SELECT COUNT(*) FROM clipboard_history"));
        TAVRELO_ASSIGN_OR_RETURN(
            stats.clipboard_pending,
            count(connection, "SELECT COUNT(*) FROM clipboard_history WHERE embedding IS NULL"));
        TAVRELO_ASSIGN_OR_RETURN(stats.history_total,
                                 count(connection, "SELECT COUNT(*) FROM snippet_history"));
        TAVRELO_ASSIGN_OR_RETURN(
            stats.history_pending,
            count(connection, "SELECT COUNT(*) FROM snippet_history WHERE embedding IS NULL"));
        return stats;
      });
}

Result<EmbedStatus> embedding_status() {
  TAVRELO_ASSIGN_OR_RETURN(const auto snippets, services::get_all_snippets());
  EmbedStatus status;
  for (const auto& snippet : snippets) status.total += snippet.enabled ? 1 : 0;
  if (status.total == 0) return status;
  TAVRELO_ASSIGN_OR_RETURN(const auto embedded, list_embedded_snippet_uuids());
  for (const auto& snippet : snippets)
    status.embedded += snippet.enabled && embedded.contains(snippet.uuid) ? 1 : 0;
  return status;
}

Json to_json(const BackgroundEmbedStats& stats) {
  return Json{{"clipboardTotal", stats.clipboard_total},
              {"clipboardPending", stats.clipboard_pending},
              {"historyTotal", stats.history_total},
              {"historyPending", stats.history_pending}};
}

Json to_json(const EmbedStatus& status) {
  const double percentage =
      status.total == 0 ? 100.0
                        : static_cast<double>(status.embedded) / static_cast<double>(status.total) * 100.0;
  return Json{{"embedded", status.embedded}, {"total", status.total}, {"percentage", percentage}};
}

}  // namespace tavrelo::embeddings
