#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "embeddings/vector_codec.h"
#include "utils/result.h"

namespace tavrelo::embeddings {

inline constexpr std::string_view kCacheReadLockFailed = "Failed to acquire read lock on embedding cache";

using SnippetVector = std::pair<std::string, EmbeddingVector>;
using SharedVector = std::shared_ptr<const EmbeddingVector>;

// One cache entry as a snapshot hands it out: the vectors are immutable, so a snapshot shares
// them instead of copying every value.
struct CachedVector {
  std::string uuid;
  SharedVector vector;
};

// An immutable copy of the cache at one moment; taking one again without writes in between
// hands out the same copy.
using CacheSnapshot = std::shared_ptr<const std::vector<CachedVector>>;

// The process-wide snippet vector cache: uuid → vector behind a readers-writer lock, plus the
// readiness flag that the start-up load sets once.
class EmbeddingCache {
 public:
  // Empty until the cache is ready; otherwise a copy of every entry, in no promised order.
  Result<CacheSnapshot> snapshot() const;
  void insert(std::string uuid, EmbeddingVector vector);
  void remove(const std::string& uuid);
  void clear();
  // Replaces every entry with `entries` and marks the cache ready.
  void replace_all_and_mark_ready(std::vector<SnippetVector> entries);

  bool ready() const { return ready_.load(std::memory_order_acquire); }
  // A failed write leaves the cache broken: snapshots fail and writers leave the map alone.
  void mark_broken() { broken_.store(true, std::memory_order_release); }
  // Back to the empty, not-ready start state (a new process; tests).
  void reset();

 private:
  bool broken() const { return broken_.load(std::memory_order_acquire); }

  mutable std::shared_mutex mutex_;
  std::unordered_map<std::string, SharedVector> entries_;
  // Built by the first snapshot after a write; writers drop it under the write lock.
  mutable std::mutex published_mutex_;
  mutable CacheSnapshot published_;
  std::atomic<bool> ready_{false};
  std::atomic<bool> broken_{false};
};

EmbeddingCache& embedding_cache();

// The cache's snapshot; a cache that is not ready yet is first loaded as the start-up does, so
// that a process that skipped the start-up load (`tavrelo invoke`) answers the same.
Result<CacheSnapshot> snapshot_embedding_cache();
void embedding_cache_insert(std::string uuid, EmbeddingVector vector);
bool embedding_cache_ready();

// The start-up load: enabled snippets' stored vectors into the cache, then ready; nothing when
// already ready. A read failure is logged and leaves the cache not ready.
void warm_embedding_cache();

}  // namespace tavrelo::embeddings
