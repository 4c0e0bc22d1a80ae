#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "snippet_engine/types/snippet_summary.h"
#include "utils/result.h"

namespace tavrelo::services {

// The enabled snippets with a keyword, as the typing trigger matches them. Never changed after
// it is made; readers share it by handle.
struct TriggerSnapshot {
  std::vector<snippets::SnippetSummary> summaries;
  std::uint64_t generation = 0;
  bool loaded = true;  // false: the read failed, the list is empty and the cache did not keep it
};

using TriggerSnapshotHandle = std::shared_ptr<const TriggerSnapshot>;

// Holds the current snapshot and rebuilds it on demand. The common path is one atomic load, a
// short mutex section and one reference-count increment; the list is never copied. A rebuild
// stamps its snapshot with the generation read before its database read, and is kept only when
// no invalidation happened meanwhile.
class TriggerSnapshotCache {
 public:
  using Loader = std::function<Result<std::vector<snippets::SnippetSummary>>()>;

  explicit TriggerSnapshotCache(Loader loader);

  // The current snapshot, rebuilt when missing or outdated. A failed read is logged and yields an
  // empty snapshot that is not kept.
  TriggerSnapshotHandle refresh();
  void invalidate();
  std::uint64_t generation() const { return generation_.load(std::memory_order_acquire); }

 private:
  Loader loader_;
  std::atomic<std::uint64_t> generation_{0};
  std::mutex mutex_;  // guards `current_` only; never held across the database read
  TriggerSnapshotHandle current_;
};

// The process-wide cache over the snippet store.
TriggerSnapshotCache& trigger_snapshot_cache();
TriggerSnapshotHandle refresh_snippet_cache();
void invalidate_trigger_snippet_cache();

}  // namespace tavrelo::services
