#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "snippet_engine/types/snippet.h"
#include "utils/clock.h"
#include "utils/json.h"
#include "utils/result.h"

// Rebuilding the vectors of every enabled snippet on demand, obeying the same pause and stop
// flags as the background worker.
namespace tavrelo::embeddings {

inline constexpr std::string_view kSaveFailed = "Failed to save embedding to database";
inline constexpr std::string_view kFallbackSaveFailed = "Failed to save fallback embedding to database";
inline constexpr std::string_view kGenerationFailedPrefix = "Failed to generate embedding: ";
inline constexpr std::string_view kBatchSizeTooSmall = "batchSize must be at least 1";

struct ReEmbedOptions {
  bool resume = false;
  std::size_t batch_size = 1;
  std::size_t max_tokens = 4096;
  std::size_t partition = 0;
  std::size_t total_partitions = 1;
};

struct EmbedFailure {
  std::string uuid;
  std::string name;
  std::string reason;
};

struct ReEmbedResult {
  std::uint64_t successful = 0;
  std::vector<EmbedFailure> failures;
};

struct EmbedProgress {
  std::uint64_t current = 0;
  std::uint64_t total = 0;
};

using ProgressSink = std::function<void(const EmbedProgress&)>;

// "name: … | keyword: … | description: … | content: …", the text a snippet's vector is made of.
std::string snippet_embedding_text(const snippets::Snippet& snippet);

// The run: unless resuming, clears the clipboard and history vectors for the worker to rebuild;
// then embeds the enabled snippets of this partition in batches. A text the server refuses gets
// the vector of a stand-in word; a snippet the server could not embed at all keeps no vector and
// is listed as a failure. `progress` hears at most one update per 100 ms on `clock`, plus the
// final one. Fails only before any work (clearing, listing, a batch size of 0).
Result<ReEmbedResult> force_re_embed_all(const ReEmbedOptions& options, const ProgressSink& progress,
                                         Clock& clock = process_clock());

Json to_json(const ReEmbedResult& result);
Json to_json(const EmbedProgress& progress);

}  // namespace tavrelo::embeddings
