#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "database/connection.h"
#include "snippet_engine/types/snippet.h"
#include "utils/result.h"

namespace tavrelo::services {

// Snippet writes grouped in one transaction on the shared connection, one commit for all. Each
// write runs under its own savepoint, so a failed one leaves the others; the work that must follow
// outside the lock (the trigger snapshot, sensitive-text marks) runs once the batch has committed.
class SnippetWriteBatch {
 public:
  // insert_snippet and update_snippet of the store, with their texts.
  Status insert(const snippets::Snippet& snippet);
  Status update(const snippets::Snippet& snippet);

 private:
  friend Status write_snippet_batch(const std::function<void(SnippetWriteBatch&)>& work);
  using StoreWrite = Status (*)(database::Connection&, const snippets::Snippet&);

  SnippetWriteBatch() = default;
  Status write(const snippets::Snippet& snippet, StoreWrite store);

  database::Connection* connection_ = nullptr;                // none while the batch cannot write
  Status unavailable_;                                        // why not
  bool lost_ = false;                                         // SQLite closed the transaction after a failure
  std::vector<std::pair<std::string, std::string>> written_;  // uuid and text
};

// Runs `work` with a batch while holding the shared connection; `work` must not take its lock.
// When the database is not up or the transaction cannot begin, `work` still runs and every write
// fails with that text. Fails when the batch cannot commit: then none of its writes stays.
Status write_snippet_batch(const std::function<void(SnippetWriteBatch&)>& work);

}  // namespace tavrelo::services
