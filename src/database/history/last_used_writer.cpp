#include "database/history/last_used_writer.h"

#include "database/shared_connection.h"

namespace tavrelo::database {

namespace {

Status write_last_used(Connection& connection, const LastUsedUpdate& update) {
  TAVRELO_ASSIGN_OR_RETURN(auto statement,
                           connection.prepare("UPDATE snippets SET last_used_at = ?1 WHERE uuid = ?2"));
  TAVRELO_TRY(statement.bind_text(1, update.last_used_at));
  TAVRELO_TRY(statement.bind_text(2, update.uuid));
  return statement.run();
}

}  // namespace

void run_last_used_writer(LastUsedQueue& queue) {
  while (auto update = queue.pop()) {
    (void)shared_connection().with_connection(
        [&update](Connection& connection) { return write_last_used(connection, *update); });
  }
}

}  // namespace tavrelo::database
