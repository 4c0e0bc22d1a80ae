#include "clipboard/history/history_cache.h"

#include <utility>

namespace tavrelo::clipboard {

std::string page_cache_key(std::string_view search, std::int64_t limit, std::int64_t offset,
                           bool include_images) {
  std::string key = "clipboard_";
  key.append(search).append("_").append(std::to_string(limit)).append("_").append(std::to_string(offset));
  if (include_images) key.append("_images");
  return key;
}

std::optional<std::vector<ClipboardEntry>> HistoryPageCaches::lookup_page(const std::string& key) const {
  return pages_.lookup(key);
}

std::uint64_t HistoryPageCaches::page_generation() const {
  return pages_.generation();
}

void HistoryPageCaches::store_page(const std::string& key, std::vector<ClipboardEntry> entries,
                                   std::uint64_t generation) {
  (void)pages_.store(key, std::move(entries), generation);
}

std::optional<std::vector<ClipboardEntry>> HistoryPageCaches::first_page(std::uint64_t generation) const {
  std::lock_guard guard(first_page_lock_);
  if (!first_page_ || first_page_->generation != generation) return std::nullopt;
  return first_page_->entries;
}

void HistoryPageCaches::store_first_page(std::vector<ClipboardEntry> entries, std::uint64_t generation) {
  auto page = std::make_shared<const CachedFirstPage>(CachedFirstPage{std::move(entries), generation});
  std::lock_guard guard(first_page_lock_);
  first_page_ = std::move(page);
}

void HistoryPageCaches::drop_first_page() {
  std::shared_ptr<const CachedFirstPage> dropped;  // freed after the lock is released
  std::lock_guard guard(first_page_lock_);
  dropped = std::exchange(first_page_, nullptr);
}

void HistoryPageCaches::drop_page_cache() {
  pages_.invalidate();
}

HistoryPageCaches& history_page_caches() {
  static const std::shared_ptr<HistoryPageCaches> caches = [] {
    auto created = std::make_shared<HistoryPageCaches>();
    add_history_cache_observer(created);
    return created;
  }();
  return *caches;
}

}  // namespace tavrelo::clipboard
