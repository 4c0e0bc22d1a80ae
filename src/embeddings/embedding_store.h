#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/connection.h"
#include "embeddings/vector_cache.h"
#include "embeddings/vector_codec.h"
#include "utils/result.h"

namespace tavrelo::embeddings {

using RowVector = std::pair<std::int64_t, EmbeddingVector>;

// Each stores the vector in its one-byte form on the shared connection; a missing row is no
// error. The snippet saver then puts the full vector into the cache.
Status save_snippet_embedding(const std::string& uuid, const EmbeddingVector& vector);
Status save_clipboard_embedding(std::int64_t id, const EmbeddingVector& vector);
Status save_history_embedding(std::int64_t id, const EmbeddingVector& vector);

// (id, vector) of every row of `sql`: column 0 an integer id, column 1 the blob; ?1, ?2 … bound
// from `text_parameters`. The caller holds the connection's lock.
Result<std::vector<RowVector>> load_row_embeddings(database::Connection& connection, std::string_view sql,
                                                   const std::vector<std::string>& text_parameters = {});

// Every enabled snippet's stored vector, for the start-up load.
Result<std::vector<SnippetVector>> load_enabled_snippet_embeddings();

}  // namespace tavrelo::embeddings
