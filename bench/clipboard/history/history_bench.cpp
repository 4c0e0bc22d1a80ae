#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/clipboard_history_seed.h"
#include "clipboard/history/history_events.h"
#include "clipboard/history/history_fetch.h"
#include "database/shared_connection.h"
#include "fakes/fake_model_server.h"
#include "ollama/client.h"
#include "ollama/embed.h"

// The clipboard history with 100,000 entries: the first page (cold and cached) and a search over
// every entry, ranked by text alone (model server unreachable) and by meaning and text.
namespace tavrelo::clipboard::bench {
namespace {

constexpr int kEntries = 100'000;

tavrelo::bench::SeededHistory& fixture() {
  static tavrelo::bench::SeededHistory built({.entries = kEntries});
  return built;
}

HistoryRequest first_page_request() {
  HistoryRequest request;
  request.limit = 50;
  request.include_images = false;
  return request;
}

HistoryRequest search_request(std::string text) {
  HistoryRequest request;
  request.search = std::move(text);
  request.include_images = false;
  return request;
}

void forget_caches() {
  clear_clipboard_page_cache();
  invalidate_clipboard_history_cache();
}

void BM_FirstPageCold(benchmark::State& state) {
  fixture();
  for (auto _ : state) {
    forget_caches();
    auto page = get_clipboard_history(first_page_request());
    if (!page || page->size() != 50) state.SkipWithError("first page failed");
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_FirstPageCold)->Unit(benchmark::kMillisecond);

void BM_FirstPageCached(benchmark::State& state) {
  fixture();
  forget_caches();
  (void)get_clipboard_history(first_page_request());
  for (auto _ : state) {
    auto page = get_clipboard_history(first_page_request());
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_FirstPageCached)->Unit(benchmark::kMicrosecond);

// Every search reads all entries: "#9999" matches a handful, "invoice" most of them (the
// candidates stop at 1000).
void search_all(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    clear_clipboard_page_cache();
    auto found = get_clipboard_history(search_request(text));
    if (!found || found->empty()) state.SkipWithError("search failed");
    benchmark::DoNotOptimize(found);
  }
}

void BM_SearchTextOnly(benchmark::State& state, const char* text) {
  fixture().use_model_server("http://127.0.0.1:1");
  search_all(state, text);
}
BENCHMARK_CAPTURE(BM_SearchTextOnly, rare, "#9999")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchTextOnly, common, "invoice")->Unit(benchmark::kMillisecond);

void BM_SearchMeaningAndText(benchmark::State& state, const char* text) {
  fakes::FakeModelServer server;
  server.set_embedding_dimension(tavrelo::bench::kSeedEmbeddingDimension);
  fixture().use_model_server(server.base_url());
  search_all(state, text);
}
BENCHMARK_CAPTURE(BM_SearchMeaningAndText, rare, "#9999")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchMeaningAndText, common, "invoice")->Unit(benchmark::kMillisecond);

// The embedding request alone, against the in-process fake server: the part of a meaning-ranked
// search that a real model server replaces with its own time.
void BM_EmbedSearchTextRoundTrip(benchmark::State& state) {
  fakes::FakeModelServer server;
  server.set_embedding_dimension(tavrelo::bench::kSeedEmbeddingDimension);
  fixture().use_model_server(server.base_url());
  const auto client = ollama::get_ollama_client();
  for (auto _ : state) {
    auto vectors = ollama::embed_texts(client, {"invoice"});
    if (!vectors) state.SkipWithError("embedding failed");
    benchmark::DoNotOptimize(vectors);
  }
}
BENCHMARK(BM_EmbedSearchTextRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo::clipboard::bench
