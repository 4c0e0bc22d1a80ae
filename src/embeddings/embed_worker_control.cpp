#include "embeddings/embed_worker_control.h"

#include "database/shared_connection.h"

namespace tavrelo::embeddings {

std::atomic<bool>& embed_paused() {
  static std::atomic<bool> flag{false};
  return flag;
}

std::atomic<bool>& embed_stop() {
  static std::atomic<bool> flag{false};
  return flag;
}

Result<std::set<std::string>> list_embedded_snippet_uuids() {
  return database::shared_connection().with_connection(
      [](database::Connection& connection) -> Result<std::set<std::string>> {
        TAVRELO_ASSIGN_OR_RETURN(
            auto statement,
            connection.prepare("SELECT uuid FROM snippets WHERE embedding IS NOT NULL AND enabled = 1"));
        std::set<std::string> uuids;
        for (;;) {
          TAVRELO_ASSIGN_OR_RETURN(const bool has_row, statement.step());
          if (!has_row) return uuids;
          uuids.insert(statement.column_text(0));
        }
      });
}

}  // namespace tavrelo::embeddings
