#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/support/clipboard_history_seed.h"
#include "clipboard/history/history_events.h"
#include "clipboard/history/history_fetch.h"
#include "services/magic_menu/clipboard_entry_touch.h"

// The native part of opening the clipboard menu over a history of 100,000 entries: the page's
// first request (20 rows, no images), cold after a use of an entry has dropped the caches and
// warm from the page cache, and the use itself (the time refresh of an inserted entry).
namespace tavrelo::magic_menu::bench {
namespace {

constexpr int kEntries = 100'000;
constexpr std::int64_t kMenuPageSize = 20;

tavrelo::bench::SeededHistory& fixture() {
  static tavrelo::bench::SeededHistory built({.entries = kEntries, .with_embeddings = false});
  return built;
}

clipboard::HistoryRequest menu_page_request() {
  clipboard::HistoryRequest request;
  request.limit = kMenuPageSize;
  request.offset = 0;
  request.include_images = false;
  return request;
}

void expect_full_page(benchmark::State& state, const Result<std::vector<clipboard::ClipboardEntry>>& page) {
  if (!page || page->size() != static_cast<std::size_t>(kMenuPageSize))
    state.SkipWithError("menu page failed");
}

// An entry was used since the menu was last open: its time refresh dropped every cached page.
void BM_MenuFirstPageAfterUse(benchmark::State& state) {
  fixture();
  std::int64_t id = 1;
  for (auto _ : state) {
    state.PauseTiming();
    (void)touch_clipboard_entry(id);
    id = id % kEntries + 1;
    state.ResumeTiming();
    auto page = clipboard::get_clipboard_history(menu_page_request());
    expect_full_page(state, page);
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_MenuFirstPageAfterUse)->Unit(benchmark::kMillisecond);

void BM_MenuFirstPageCached(benchmark::State& state) {
  fixture();
  clipboard::clear_clipboard_page_cache();
  (void)clipboard::get_clipboard_history(menu_page_request());
  for (auto _ : state) {
    auto page = clipboard::get_clipboard_history(menu_page_request());
    expect_full_page(state, page);
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_MenuFirstPageCached)->Unit(benchmark::kMicrosecond);

void BM_TouchEntry(benchmark::State& state) {
  fixture();
  std::int64_t id = 1;
  for (auto _ : state) {
    if (!touch_clipboard_entry(id)) state.SkipWithError("touch failed");
    id = id % kEntries + 1;
  }
}
BENCHMARK(BM_TouchEntry)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavrelo::magic_menu::bench
