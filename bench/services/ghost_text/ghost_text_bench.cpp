#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/smart_shorthand.h"
#include "services/ghost_text/ghost_suggestion.h"
#include "bench/support/snippet_library.h"
#include "trigger/trigger_sentence.h"

namespace tavrelo::ghost_text {
namespace {

constexpr int kSnippets = 10'000;
constexpr std::size_t kDimension = 768;

embeddings::EmbeddingVector random_vector(std::mt19937& random) {
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  embeddings::EmbeddingVector vector(kDimension);
  for (float& v : vector) v = value(random);
  return vector;
}

// A suggestion's own cost with the model's answer at hand: the scan of every cached vector, the
// pick of the best and the read of that snippet.
void BM_SemanticSuggestion(benchmark::State& state) {
  std::mt19937 random(7);
  auto cached = std::make_shared<std::vector<embeddings::CachedVector>>();
  for (int i = 0; i < kSnippets; ++i)
    cached->push_back({"uuid-" + std::to_string(i),
                       std::make_shared<const embeddings::EmbeddingVector>(random_vector(random))});
  const embeddings::CacheSnapshot snapshot = cached;
  const std::vector<embeddings::EmbeddingVector> query{random_vector(random)};
  GhostSources sources;
  sources.embed_word = [&](const std::string&) -> Result<std::vector<embeddings::EmbeddingVector>> { return query; };
  sources.snapshot = [&]() -> Result<embeddings::CacheSnapshot> { return snapshot; };
  sources.fetch_snippet = [](std::string_view uuid) -> Result<snippets::Snippet> {
    snippets::Snippet snippet;
    snippet.uuid = std::string(uuid);
    snippet.snippet = "Best regards";
    return snippet;
  };
  GhostTextState pending;
  for (auto _ : state) benchmark::DoNotOptimize(find_ghost_text_suggestion("see you tmrw", sources, pending));
}
BENCHMARK(BM_SemanticSuggestion)->Unit(benchmark::kMillisecond);

// The fallback with the model server down, over a library stored in the database: the typing
// trigger's list of it walked to its end (no snippet begins with the word).
void BM_PrefixSuggestion(benchmark::State& state) {
  snippets::bench::BenchDataFolder folder("ghost-prefix");
  snippets::bench::seed_snippet_library(kSnippets, [](int, snippets::Snippet&) {});
  GhostSources sources = program_ghost_sources();
  sources.embed_word = [](const std::string&) -> Result<std::vector<embeddings::EmbeddingVector>> {
    return Error("connection refused");
  };
  GhostTextState pending;
  for (auto _ : state) benchmark::DoNotOptimize(find_ghost_text_suggestion("zzz", sources, pending));
}
BENCHMARK(BM_PrefixSuggestion)->Unit(benchmark::kMillisecond);

// Smart shorthand from the trigger key to the placeholder: the sentence cut from the buffer, the
// erase, the settings and the memory check, then "…" (the model is not waited for here).
void BM_ShorthandTriggerToPlaceholder(benchmark::State& state) {
  engine::SmartShorthandServices services;
  bool placeholder = false;
  services.is_terminal = [](std::string_view) { return false; };
  services.erase_typed_chars = [](std::size_t) {};
  services.erase_by_selection = [](std::size_t) {};
  services.inject_text = [&](std::string_view text) { placeholder = text == engine::kShorthandPlaceholder; };
  services.memory_usage_percent = [] { return 42.0; };
  services.read_preference = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
  services.generate = [&](const engine::ShorthandGeneration&) -> Result<std::string> {
    benchmark::DoNotOptimize(placeholder);
    return std::string("Saya sudah di jalan, sebentar lagi sampai.");
  };
  const std::string buffer = "oke deh. sy sdh otw, bntr lg nyampe--";
  const std::string_view before = std::string_view(buffer).substr(0, buffer.size() - 2);
  for (auto _ : state) {
    auto sentence = trigger::extract_trigger_sentence(buffer, before);
    engine::run_smart_shorthand_expansion(*sentence, "notepad.exe", services);
  }
}
BENCHMARK(BM_ShorthandTriggerToPlaceholder)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavrelo::ghost_text
