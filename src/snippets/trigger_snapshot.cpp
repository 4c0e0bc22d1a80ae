#include "snippets/trigger_snapshot.h"

#include <utility>

#include "snippets/snippet_store.h"
#include "utils/log.h"

namespace tavrelo::services {

namespace {

constexpr std::string_view kTriggerSnapshotLogTarget = "tavrelo_lib::trigger::cache_manager";

std::vector<snippets::SnippetSummary> triggerable(std::vector<snippets::SnippetSummary> all) {
  std::erase_if(all, [](const snippets::SnippetSummary& s) { return !s.enabled || s.keyword.empty(); });
  return all;
}

}  // namespace

TriggerSnapshotCache::TriggerSnapshotCache(Loader loader) : loader_(std::move(loader)) {}

TriggerSnapshotHandle TriggerSnapshotCache::refresh() {
  const std::uint64_t read_generation = generation();
  {
    std::lock_guard lock(mutex_);
    if (current_ && current_->generation == read_generation) return current_;
  }
  auto loaded = loader_();
  if (!loaded.ok()) {
    log::error(kTriggerSnapshotLogTarget,
               "Failed to load snippet summaries for cache e=" + loaded.error_text());
    return std::make_shared<const TriggerSnapshot>(TriggerSnapshot{{}, read_generation, false});
  }
  auto snapshot = std::make_shared<const TriggerSnapshot>(
      TriggerSnapshot{triggerable(std::move(loaded).value()), read_generation});
  std::lock_guard lock(mutex_);
  if (read_generation == generation()) current_ = snapshot;
  return snapshot;
}

void TriggerSnapshotCache::invalidate() {
  generation_.fetch_add(1, std::memory_order_acq_rel);
  TriggerSnapshotHandle dropped;
  {
    std::lock_guard lock(mutex_);
    dropped = std::exchange(current_, nullptr);
  }
}

TriggerSnapshotCache& trigger_snapshot_cache() {
  static TriggerSnapshotCache cache([] { return list_snippet_summaries(); });
  return cache;
}

TriggerSnapshotHandle refresh_snippet_cache() {
  return trigger_snapshot_cache().refresh();
}

void invalidate_trigger_snippet_cache() {
  trigger_snapshot_cache().invalidate();
}

}  // namespace tavrelo::services
