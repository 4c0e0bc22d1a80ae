#include "clipboard/history/history_events.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "utils/threads/guarded_value.h"

namespace tavrelo::clipboard {

namespace {

GuardedValue<ClipboardEventSink>& event_sink() {
  static GuardedValue<ClipboardEventSink> sink;
  return sink;
}

struct Observers {
  std::mutex mutex;
  std::vector<std::weak_ptr<HistoryCacheObserver>> list;
};

Observers& observers() {
  static Observers registry;
  return registry;
}

std::atomic<std::uint64_t>& generation() {
  static std::atomic<std::uint64_t> counter{0};
  return counter;
}

// A copy of the live observers, so none is called under the registry's lock.
std::vector<std::shared_ptr<HistoryCacheObserver>> live_observers() {
  auto& registry = observers();
  std::lock_guard guard(registry.mutex);
  std::erase_if(registry.list, [](const auto& weak) { return weak.expired(); });
  std::vector<std::shared_ptr<HistoryCacheObserver>> live;
  for (const auto& weak : registry.list)
    if (auto observer = weak.lock()) live.push_back(std::move(observer));
  return live;
}

}  // namespace

void set_clipboard_event_sink(ClipboardEventSink sink) {
  event_sink().set(std::move(sink));
}

void emit_clipboard_event(std::string_view event, const Json& payload) {
  if (const ClipboardEventSink sink = event_sink().get()) sink(event, payload);
}

void emit_clipboard_updated() {
  emit_clipboard_event(kClipboardUpdatedEvent, Json(nullptr));
  emit_clipboard_event(kCacheInvalidatedEvent, Json{{"surface", kClipboardSurface}});
}

void add_history_cache_observer(const std::shared_ptr<HistoryCacheObserver>& observer) {
  auto& registry = observers();
  std::lock_guard guard(registry.mutex);
  registry.list.push_back(observer);
}

std::uint64_t clipboard_cache_generation() {
  return generation().load();
}

void invalidate_clipboard_history_cache() {
  generation().fetch_add(1);
  for (const auto& observer : live_observers()) observer->drop_first_page();
}

void clear_clipboard_page_cache() {
  for (const auto& observer : live_observers()) observer->drop_page_cache();
}

}  // namespace tavrelo::clipboard
