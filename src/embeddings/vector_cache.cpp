#include "embeddings/vector_cache.h"

#include <mutex>

#include "embeddings/embedding_store.h"
#include "utils/log.h"

namespace tavrelo::embeddings {

Result<CacheSnapshot> EmbeddingCache::snapshot() const {
  if (!ready()) return std::make_shared<const std::vector<CachedVector>>();
  if (broken()) return Error(std::string(kCacheReadLockFailed));
  std::shared_lock lock(mutex_);
  std::lock_guard publish(published_mutex_);
  if (!published_) {
    auto copy = std::make_shared<std::vector<CachedVector>>();
    copy->reserve(entries_.size());
    for (const auto& [uuid, vector] : entries_) copy->push_back(CachedVector{uuid, vector});
    published_ = std::move(copy);
  }
  return published_;
}

void EmbeddingCache::insert(std::string uuid, EmbeddingVector vector) {
  if (broken()) return;
  std::unique_lock lock(mutex_);
  published_.reset();
  entries_.insert_or_assign(std::move(uuid), std::make_shared<const EmbeddingVector>(std::move(vector)));
}

void EmbeddingCache::remove(const std::string& uuid) {
  if (broken()) return;
  std::unique_lock lock(mutex_);
  published_.reset();
  entries_.erase(uuid);
}

void EmbeddingCache::clear() {
  if (broken()) return;
  std::unique_lock lock(mutex_);
  published_.reset();
  entries_.clear();
}

void EmbeddingCache::replace_all_and_mark_ready(std::vector<SnippetVector> entries) {
  if (!broken()) {
    std::unique_lock lock(mutex_);
    published_.reset();
    entries_.clear();
    for (auto& [uuid, vector] : entries)
      entries_.insert_or_assign(std::move(uuid), std::make_shared<const EmbeddingVector>(std::move(vector)));
  }
  ready_.store(true, std::memory_order_release);
}

void EmbeddingCache::reset() {
  std::unique_lock lock(mutex_);
  published_.reset();
  entries_.clear();
  ready_.store(false, std::memory_order_release);
  broken_.store(false, std::memory_order_release);
}

EmbeddingCache& embedding_cache() {
  static EmbeddingCache cache;
  return cache;
}

namespace {

constexpr std::string_view kVectorCacheLogTarget = "tavrelo_lib::setup";
constexpr std::string_view kStartupTarget = "tavrelo_lib::setup::init";

std::mutex& load_mutex() {
  static std::mutex mutex;
  return mutex;
}

// One load at a time: a search racing the start-up load waits for it rather than loading again,
// and nothing loads once the cache is ready.
Status load_unless_ready() {
  std::lock_guard lock(load_mutex());
  if (embedding_cache().ready()) return {};
  TAVRELO_ASSIGN_OR_RETURN(auto loaded, load_enabled_snippet_embeddings());
  embedding_cache().replace_all_and_mark_ready(std::move(loaded));
  return {};
}

}  // namespace

// Every mode answers from the stored vectors, whether or not it ran the start-up load.
Result<CacheSnapshot> snapshot_embedding_cache() {
  if (!embedding_cache().ready()) {
    if (auto loaded = load_unless_ready(); !loaded)
      log::warn(kVectorCacheLogTarget, "[EMBED] Embedding cache could not be loaded: " + loaded.error_text());
  }
  return embedding_cache().snapshot();
}

void embedding_cache_insert(std::string uuid, EmbeddingVector vector) {
  embedding_cache().insert(std::move(uuid), std::move(vector));
}

bool embedding_cache_ready() {
  return embedding_cache().ready();
}

void warm_embedding_cache() {
  if (auto loaded = load_unless_ready(); !loaded) {
    log::error(kStartupTarget, "Background embedding cache init failed e=" + loaded.error_text());
    return;
  }
  log::info(kStartupTarget, "[EMBED] Embedding cache warmed in background — semantic search now available");
}

}  // namespace tavrelo::embeddings
