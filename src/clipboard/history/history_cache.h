#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clipboard/history/history_entry.h"
#include "clipboard/history/history_events.h"
#include "utils/list_cache.h"

namespace tavrelo::clipboard {

inline constexpr std::size_t kFirstPageSize = 50;

// "clipboard_" + search + "_" + limit + "_" + offset, and "_images" for a request that wants
// image data, so that a page read without images never answers one that asks for them.
std::string page_cache_key(std::string_view search, std::int64_t limit, std::int64_t offset,
                           bool include_images);

// The caches in front of the history query: whole results of unfiltered requests, and the first
// page of the default order (no images) under the history's cache generation. The history's
// writers reach them through the cache observer interface.
class HistoryPageCaches final : public HistoryCacheObserver {
 public:
  // Unfiltered requests only; a store that finds 50 keys first empties the whole map.
  std::optional<std::vector<ClipboardEntry>> lookup_page(const std::string& key) const;
  // Read before a query and handed to store_page with its rows.
  std::uint64_t page_generation() const;
  // Keeps the rows unless the pages were dropped since `generation` was read: rows read before a
  // write would otherwise outlive the drop that write made and answer every later request.
  void store_page(const std::string& key, std::vector<ClipboardEntry> entries, std::uint64_t generation);

  // A copy of the first page when one is stored for `generation`.
  std::optional<std::vector<ClipboardEntry>> first_page(std::uint64_t generation) const;
  // `generation` is the value read before the rows were: a write that raced the read leaves
  // them stale at once.
  void store_first_page(std::vector<ClipboardEntry> entries, std::uint64_t generation);

  void drop_first_page() override;
  void drop_page_cache() override;

 private:
  struct CachedFirstPage {
    std::vector<ClipboardEntry> entries;
    std::uint64_t generation = 0;
  };

  ListCache<ClipboardEntry> pages_;
  mutable std::mutex first_page_lock_;
  std::shared_ptr<const CachedFirstPage> first_page_;
};

// The process's caches, registered with the history's invalidation when first used.
HistoryPageCaches& history_page_caches();

}  // namespace tavrelo::clipboard
