#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <future>
#include <chrono>
#include <vector>

#include "bench/support/clipboard_history_seed.h"
#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "fakes/fake_model_server.h"
#include "ollama/ai_requests.h"
#include "services/assistant_chat/assistant_turn.h"
#include "services/assistant_chat/chat_history.h"
#include "services/assistant_chat/hub_context.h"
#include "embeddings/vector_cache.h"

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
    // Sections of about 1 KB, as a guide's chapters are.
    for (int section = 0; out.tellp() < 20'000; ++section) {
      out << "\n## Section " << section << " about snippets and help\n";
      for (int line = 0; line < 12; ++line) out << "How to use the clipboard, tags and shortcuts well in daily work.\n";
    }
  }
}

std::vector<std::string> snippet_uuids() {
  auto uuids = database::shared_connection().with_connection(
      [](database::Connection& connection) -> Result<std::vector<std::string>> {
        TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare("SELECT uuid FROM snippets"));
        std::vector<std::string> found;
        while (true) {
          TAVRELO_ASSIGN_OR_RETURN(bool row, statement.step());
          if (!row) break;
          found.push_back(statement.column_text(0));
        }
        return found;
      });
  if (!uuids) throw std::runtime_error(uuids.error_text());
  return *uuids;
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
    snippets::bench::seed_snippet_library(kSnippets, [](int, snippets::Snippet&) {});
    embeddings::warm_embedding_cache();  // ready, with no stored vectors yet
    for (const auto& uuid : snippet_uuids())
      embeddings::embedding_cache_insert(uuid, fakes::FakeModelServer::hashed_embedding(uuid, 64));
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

// One block at a time, to see where the time of the whole goes.
void BM_BuildHubContextOneBlock(benchmark::State& state) {
  static constexpr std::string_view kMessages[] = {"zzzz", "clipboard", "journal", "tag", "settings", "docs", "status"};
  auto& f = fixture();
  const auto message = kMessages[state.range(0)];
  state.SetLabel(std::string(message));
  for (auto _ : state) benchmark::DoNotOptimize(build_hub_context(message, f.sources));
}
BENCHMARK(BM_BuildHubContextOneBlock)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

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

// From cancel_ai_generation to the turn's return while the model server holds the answer back. Few
// iterations: each held-back request keeps one of the fake server's threads until it stops.
void BM_CancelWhileTheModelAnswers(benchmark::State& state) {
  auto& f = fixture();
  fakes::ScriptedReply hanging;
  hanging.hang = true;
  f.server.script_always("/api/chat", hanging);
  int turn = 0;
  for (auto _ : state) {
    const std::string id = "cancel-" + std::to_string(++turn);
    const auto sent_before = f.server.requests_to("/api/chat").size();
    auto outcome = std::async(std::launch::async, [&] {
      return run_assistant_turn({"hello", std::nullopt, id}, f.sources);
    });
    while (f.server.requests_to("/api/chat").size() == sent_before) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto cancelled_at = std::chrono::steady_clock::now();
    (void)ollama::cancel_ai_generation(id);
    if (outcome.get().ok()) state.SkipWithError("the turn was not cancelled");
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - cancelled_at).count());
  }
}
BENCHMARK(BM_CancelWhileTheModelAnswers)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo::assistant_chat::bench
