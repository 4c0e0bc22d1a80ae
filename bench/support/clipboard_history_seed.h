#pragma once

#include <cstddef>
#include <string>

#include "bench/support/snippet_library.h"

// A started database in a temporary folder holding a generated clipboard history, for the
// benchmarks that read or search one. The shared connection holds one database, so only one
// seeded history lives at a time.
namespace tavrelo::bench {

// The length of the stored embeddings; a model server for the seeded history answers with as many.
inline constexpr std::size_t kSeedEmbeddingDimension = 768;

struct HistorySeed {
  int entries = 100'000;
  // Each row carries an embedding, as a long-used history does.
  bool with_embeddings = true;
};

// Rows of a few words and "#<n>" (n counting up from 0, one minute apart, the newest last); every
// 5000th a pinned favourite, every 50th tagged "work".
class SeededHistory {
 public:
  explicit SeededHistory(HistorySeed seed);

  // Points the model client at `url` with an embedding model named "embedder".
  void use_model_server(const std::string& url);

  const std::filesystem::path& folder() const { return folder_.path(); }

 private:
  snippets::bench::BenchDataFolder folder_{"tavrelo-bench-history-"};
};

}  // namespace tavrelo::bench
