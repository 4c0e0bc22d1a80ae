#pragma once

#include <cstdint>

#include "utils/json.h"
#include "utils/result.h"

// How far embedding has come, for the settings page.
namespace tavrelo::embeddings {

struct BackgroundEmbedStats {
  std::int64_t clipboard_total = 0;
  std::int64_t clipboard_pending = 0;
  std::int64_t history_total = 0;
  std::int64_t history_pending = 0;
};

struct EmbedStatus {
  std::uint64_t embedded = 0;
  std::uint64_t total = 0;
};

// Clipboard and expansion-history rows, all and those without a vector, under one hold of the
// shared connection.
Result<BackgroundEmbedStats> background_embedding_stats();

// Enabled snippets with a vector out of all enabled snippets.
Result<EmbedStatus> embedding_status();

Json to_json(const BackgroundEmbedStats& stats);
// 100 % when there is no enabled snippet.
Json to_json(const EmbedStatus& status);

}  // namespace tavrelo::embeddings
