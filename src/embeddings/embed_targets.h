#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "embeddings/vector_codec.h"
#include "utils/result.h"

// The rows that still lack a vector, as the background embedding worker fetches and saves them.
namespace tavrelo::embeddings {

struct SnippetTarget {
  std::string uuid;
};
struct ClipboardTarget {
  std::int64_t id = 0;
};
struct HistoryTarget {
  std::int64_t id = 0;
};

struct EmbedTarget {
  std::variant<SnippetTarget, ClipboardTarget, HistoryTarget> row;
  std::string text;
};

// Up to `limit` rows whose vector is NULL: enabled snippets first, then clipboard entries, then
// expansion-history entries. A snippet's text is "name: … | keyword: … | description: … |
// content: …", a missing part read as empty. Takes the shared connection's lock.
Result<std::vector<EmbedTarget>> fetch_embed_targets(std::size_t limit);

// Saves `vector` with the saver of the target's kind.
Status save_target_embedding(const EmbedTarget& target, const EmbeddingVector& vector);

// How log lines name a target: its kind ("snippet", "clipboard", "snippet history") and its id.
struct TargetLabel {
  std::string kind;
  std::string id;
};
TargetLabel label_of(const EmbedTarget& target);

}  // namespace tavrelo::embeddings
