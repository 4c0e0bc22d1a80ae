#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "utils/json.h"

// What the history tells the rest of the program: events to the pages and the staleness of the
// caches in front of the history query (those caches are built with the query and register here).
namespace tavrelo::clipboard {

inline constexpr std::string_view kClipboardUpdatedEvent = "clipboard-updated";
inline constexpr std::string_view kCacheInvalidatedEvent = "cache:invalidated";
inline constexpr std::string_view kClipboardSurface = "clipboard";

// Events to every window; nothing is sent until start-up installs the sink.
using ClipboardEventSink = std::function<void(std::string_view event, const Json& payload)>;
void set_clipboard_event_sink(ClipboardEventSink sink);
void emit_clipboard_event(std::string_view event, const Json& payload);

// "clipboard-updated" (no payload), then "cache:invalidated" {"surface": "clipboard"}.
void emit_clipboard_updated();

// A cache of history pages. Called without any database lock held.
class HistoryCacheObserver {
 public:
  virtual ~HistoryCacheObserver() = default;
  // The history changed: drop the cached first page.
  virtual void drop_first_page() = 0;
  // Drop every cached page (a clipboard change, or rows that must not be shown any more).
  virtual void drop_page_cache() = 0;
};

// Observers are held weakly: one that goes away simply stops being told.
void add_history_cache_observer(const std::shared_ptr<HistoryCacheObserver>& observer);

// Grows with every invalidation; a first page cached under an older value is stale.
std::uint64_t clipboard_cache_generation();
// Generation + 1, then every observer drops its first page.
void invalidate_clipboard_history_cache();
// Every observer drops its cached pages.
void clear_clipboard_page_cache();

}  // namespace tavrelo::clipboard
