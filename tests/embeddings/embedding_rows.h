#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "embeddings/vector_codec.h"

// Rows of the three embedded tables, written and read back on the shared connection.
namespace tavrelo::testing {

void add_snippet_row(const std::string& uuid, bool enabled = true, std::string_view description = "'d'");
void add_clipboard_row(std::int64_t id, std::string_view content = "copied");
void add_history_row(std::int64_t id, std::string_view text = "expanded");

// The decoded vector of a row; none while the row has none.
std::optional<embeddings::EmbeddingVector> snippet_vector(const std::string& uuid);
std::optional<embeddings::EmbeddingVector> clipboard_vector(std::int64_t id);
std::optional<embeddings::EmbeddingVector> history_vector(std::int64_t id);

// `vector` as it reads back after being stored in its one-byte form.
embeddings::EmbeddingVector stored_form(const embeddings::EmbeddingVector& vector);

}  // namespace tavrelo::testing
