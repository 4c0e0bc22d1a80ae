#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bench/support/clipboard_history_seed.h"
#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "fakes/fake_model_server.h"
#include "services/assistant_chat/assistant_turn.h"
#include "services/assistant_chat/chat_history.h"
#include "services/assistant_chat/hub_context.h"
#include "services/embeddings/vector_cache.h"

// The assistant's own costs on a long-used database: 100,000 clipboard rows, 200 tags, 20
// documentation files of 20 KB and 10,000 snippets in the vector cache.
namespace tavrelo::assistant_chat::bench {
namespace {

constexpr int kEntries = 100'000;
constexpr int kTags = 200;
constexpr int kDocs = 20;
constexpr int kSnippets = 10'000;
// Opens every block of the hub context.
constexpr std::string_view kEveryTopic =
    "clipboard journal tag mfa stat setting how support lan telegram backup blur queue time audio pomodoro";

void execute(const std::string& sql) {
  auto done = database::shared_connection().with_connection(
      [&](database::Connection& connection) { return connection.execute(sql); });
  if (!done) throw std::runtime_error(done.error_text());
}

void write_docs(const std::filesystem::path& root) {
  for (int i = 0; i < kDocs; ++i) {
    const auto folder = root / (i % 2 ? "id" : "en");
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / ("doc" + std::to_string(i) + ".md"));
    out << "---\ntitle: Guide " << i << "\n---\n";
    while (out.tellp() < 20'000) out << "\n## Section about snippets and help\nHow to use the clipboard and tags well.\n";
  }
}

struct Fixture {
  tavrelo::bench::SeededHistory history{{.entries = kEntries, .with_embeddings = false}};
  fakes::FakeModelServer server;
  HubSources sources = default_hub_sources();

  Fixture() {
    execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
            "INSERT OR IGNORE INTO clipboard_entry_tags (entry_id, tag) SELECT i + 1, 'tag' || (i % " +
            std::to_string(kTags) + ") FROM n");
    write_docs(history.folder() / "docs");
    sources.docs_folders = {history.folder() / "docs"};
    (void)database::write_preference("ollama_url", server.base_url());
    (void)database::write_preference("text_model", "chat-model");
    (void)database::write_preference("embed_model", "embed-model");
    server.set_embedding_dimension(64);
    for (int i = 0; i < kSnippets; ++i)
      embeddings::embedding_cache_insert("uuid-" + std::to_string(i),
                                         fakes::FakeModelServer::hashed_embedding(std::to_string(i), 64));
  }
};

Fixture& fixture() {
  static Fixture built;
  return built;
}

void BM_BuildHubContextEveryBlock(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(build_hub_context(kEveryTopic, f.sources));
}
BENCHMARK(BM_BuildHubContextEveryBlock)->Unit(benchmark::kMillisecond);

// A whole turn against a model server on this machine that answers at once: what remains is the
// turn's own work plus two loopback round trips.
void BM_AssistantTurn(benchmark::State& state) {
  auto& f = fixture();
  int turn = 0;
  for (auto _ : state) {
    auto reply = run_assistant_turn({"how do I tag a clipboard item?", std::nullopt, "bench-" + std::to_string(++turn)},
                                    f.sources);
    if (!reply.ok()) state.SkipWithError(reply.error_text().c_str());
  }
}
BENCHMARK(BM_AssistantTurn)->Unit(benchmark::kMillisecond);

void BM_GetChatHistoryCached(benchmark::State& state) {
  fixture();
  for (int i = 0; i < 10; ++i) (void)insert_chat_message("user", "a message of a few words " + std::to_string(i));
  invalidate_chat_history_cache();
  (void)get_cached_chat_history();
  for (auto _ : state) benchmark::DoNotOptimize(get_cached_chat_history());
}
BENCHMARK(BM_GetChatHistoryCached)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavrelo::assistant_chat::bench
