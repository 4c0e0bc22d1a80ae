#include "snippets/snippet_write_batch.h"

#include "database/shared_connection.h"
#include "snippets/snippet_hooks.h"
#include "snippets/snippet_store.h"
#include "snippets/trigger_snapshot.h"

namespace tavrelo::services {

Status SnippetWriteBatch::insert(const snippets::Snippet& snippet) {
  return write(snippet, &insert_snippet);
}

Status SnippetWriteBatch::update(const snippets::Snippet& snippet) {
  return write(snippet, &update_snippet);
}

Status SnippetWriteBatch::write(const snippets::Snippet& snippet, StoreWrite store) {
  if (connection_ == nullptr) return unavailable_;
  database::Connection& connection = *connection_;
  Status outcome = database::in_savepoint(connection, [&] { return store(connection, snippet); });
  if (outcome.ok()) {
    written_.emplace_back(snippet.uuid, snippet.snippet);
  } else if (connection.is_autocommit()) {
    // The writes before this one are gone with the transaction; later ones must not commit alone.
    lost_ = true;
    unavailable_ = outcome;
    connection_ = nullptr;
  }
  return outcome;
}

Status write_snippet_batch(const std::function<void(SnippetWriteBatch&)>& work) {
  SnippetWriteBatch batch;
  bool worked = false;
  const Status committed =
      database::shared_connection().with_connection([&](database::Connection& connection) {
        return database::in_transaction(
            connection,
            [&]() -> Status {
              worked = true;
              batch.connection_ = &connection;
              work(batch);
              batch.connection_ = nullptr;
              return batch.lost_ ? batch.unavailable_ : Status();
            },
            database::TransactionLock::immediate);
      });
  if (!worked) {
    batch.unavailable_ = committed;
    work(batch);
    return {};
  }
  if (!committed.ok()) return committed;
  for (const auto& [uuid, text] : batch.written_) auto_blur_if_sensitive(uuid, text);
  invalidate_trigger_snippet_cache();
  return {};
}

}  // namespace tavrelo::services
