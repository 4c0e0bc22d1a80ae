#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "ollama/pull.h"
#include "ollama/stream_lines.h"
#include "embeddings/semantic_search.h"
#include "embeddings/vector_cache.h"
#include "embeddings/vector_codec.h"

namespace tavrelo {
namespace {

embeddings::EmbeddingVector random_vector(std::mt19937& random, std::size_t dimension) {
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  embeddings::EmbeddingVector vector(dimension);
  for (auto& v : vector) v = value(random);
  return vector;
}

// A semantic search's work after the query is embedded: snapshot of 10,000 cached 768-value
// vectors (decoded from their stored one-byte form), cosine against each, stable sort, top 10.
void BM_CosineSearch10kVectors(benchmark::State& state) {
  std::mt19937 random(7);
  std::vector<embeddings::SnippetVector> entries;
  for (int i = 0; i < 10'000; ++i) {
    const auto stored = embeddings::encode_embedding_blob(random_vector(random, 768));
    entries.emplace_back("uuid-" + std::to_string(i), embeddings::decode_embedding_blob(stored));
  }
  embeddings::embedding_cache().replace_all_and_mark_ready(std::move(entries));
  const auto query = random_vector(random, 768);
  for (auto _ : state) {
    auto snapshot = embeddings::snapshot_embedding_cache();
    auto hits = embeddings::rank_by_similarity(query, *snapshot.value(), 10);
    benchmark::DoNotOptimize(hits);
  }
  embeddings::embedding_cache().reset();
}
BENCHMARK(BM_CosineSearch10kVectors)->Unit(benchmark::kMillisecond);

// Scoring alone, without the snapshot copy.
void BM_CosineScoring10kVectors(benchmark::State& state) {
  std::mt19937 random(7);
  std::vector<embeddings::CachedVector> entries;
  for (int i = 0; i < 10'000; ++i)
    entries.push_back({"uuid-" + std::to_string(i),
                       std::make_shared<const embeddings::EmbeddingVector>(random_vector(random, 768))});
  const auto query = random_vector(random, 768);
  for (auto _ : state) benchmark::DoNotOptimize(embeddings::rank_by_similarity(query, entries, 10));
}
BENCHMARK(BM_CosineScoring10kVectors)->Unit(benchmark::kMillisecond);

const std::string kStreamLine =
    R"({"model":"llama3:8b","created_at":"2026-12-14T06:00:00.000000Z","response":" world","done":false})"
    "\n";

// Our cost per streamed chunk holding one whole line.
void BM_StreamChunkWholeLine(benchmark::State& state) {
  std::string buffer;
  for (auto _ : state) {
    auto pieces = ollama::parse_generate_stream_lines(buffer, kStreamLine);
    benchmark::DoNotOptimize(pieces);
  }
}
BENCHMARK(BM_StreamChunkWholeLine)->Unit(benchmark::kMicrosecond);

// A line that arrives in three chunks (per line, so about three chunks' cost).
void BM_StreamLineSplitInThreeChunks(benchmark::State& state) {
  const std::size_t third = kStreamLine.size() / 3;
  const std::string_view line = kStreamLine;
  std::string buffer;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ollama::parse_generate_stream_lines(buffer, line.substr(0, third)));
    benchmark::DoNotOptimize(ollama::parse_generate_stream_lines(buffer, line.substr(third, third)));
    benchmark::DoNotOptimize(ollama::parse_generate_stream_lines(buffer, line.substr(2 * third)));
  }
}
BENCHMARK(BM_StreamLineSplitInThreeChunks)->Unit(benchmark::kMicrosecond);

// A model download's progress body: 10,000 lines as the server writes them, cut into 1 KB chunks
// without regard to line ends; each object is serialised as its event to the pages would be.
void BM_PullProgress10kLinesIn1KbChunks(benchmark::State& state) {
  constexpr int kLines = 10'000;
  std::string body;
  for (int i = 0; i < kLines; ++i)
    body +=
        R"({"status":"pulling 6a0746a1ec1a","digest":"sha256:6a0746a1ec1aef3e7ec53868f220ff6e389f6f8ef87a01d77c96807de94ca2aa","total":2019377376,"completed":)" +
        std::to_string(i * 201'937) + "}\n";
  std::vector<std::string_view> chunks;
  for (std::size_t at = 0; at < body.size(); at += 1024)
    chunks.push_back(std::string_view(body).substr(at, 1024));
  for (auto _ : state) {
    std::size_t sent = 0;
    ollama::PullProgressReader reader([&](const Json& progress) { sent += progress.dump().size(); });
    for (const auto chunk : chunks) benchmark::DoNotOptimize(reader.consume(chunk));
    benchmark::DoNotOptimize(reader.finish());
    benchmark::DoNotOptimize(sent);
  }
  state.counters["per_line"] =
      benchmark::Counter(kLines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PullProgress10kLinesIn1KbChunks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo
