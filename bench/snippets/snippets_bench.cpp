#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "commands/snippet_commands.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "services/snippets/snippet_store.h"
#include "services/snippets/trigger_snapshot.h"
#include "snippet_engine/types/snippet.h"

namespace tavrelo::snippets::bench {
namespace {

constexpr int kLibrarySize = 10'000;

// A data folder whose database holds 10,000 snippets, shared by every benchmark of the run.
class Library {
 public:
  Library() {
    std::random_device entropy;
    folder_ = std::filesystem::temp_directory_path() / ("tavrelo-bench-snippets-" + std::to_string(entropy()));
    database::initialize_storage(folder_);
    std::vector<Snippet> list;
    for (int i = 0; i < kLibrarySize; ++i) {
      auto s = new_snippet("Snippet " + std::to_string(i), "kw" + std::to_string(i),
                           "Expansion text number " + std::to_string(i) + " with a few words in it", "", std::nullopt);
      s.is_favorite = i % 50 == 0;
      s.enabled = i % 10 != 0;
      if (i % 7 == 0) s.attachments = R"([{"id":"a","type":"file","file_name":"x","order":0}])";
      list.push_back(std::move(s));
    }
    (void)services::restore_snippets(list);
    // A library of this size has long been checkpointed out of the write-ahead log.
    (void)database::shared_connection().with_connection(
        [](database::Connection& connection) { return connection.execute("PRAGMA wal_checkpoint(TRUNCATE)"); });
    commands::register_snippet_commands(registry_);
  }
  ~Library() {
    database::shared_connection().clear();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  const commands::CommandRegistry& registry() const { return registry_; }

 private:
  std::filesystem::path folder_;
  commands::CommandRegistry registry_;
};

Library& library() {
  static Library instance;
  return instance;
}

void BM_AddSnippet(benchmark::State& state) {
  const auto& add = library().registry().find("add_snippet")->handler;
  static int next = 0;  // the runner calls this function more than once
  for (auto _ : state) {
    Json args{{"keyword", "bench" + std::to_string(next++)}, {"snippetText", "Hello there"}, {"name", "n"},
              {"description", ""}, {"aiGenerated", false}};
    auto created = add(commands::CommandCall{"main", commands::Args("add_snippet", std::move(args))});
    if (!created.ok()) state.SkipWithError(created.error_text().c_str());
  }
}
BENCHMARK(BM_AddSnippet)->Unit(benchmark::kMicrosecond);

void BM_TriggerSnapshotRebuild(benchmark::State& state) {
  library();
  for (auto _ : state) {
    services::invalidate_trigger_snippet_cache();
    auto snapshot = services::refresh_snippet_cache();
    benchmark::DoNotOptimize(snapshot->summaries.size());
  }
}
BENCHMARK(BM_TriggerSnapshotRebuild)->Unit(benchmark::kMillisecond);

void BM_TriggerSnapshotRead(benchmark::State& state) {
  library();
  services::refresh_snippet_cache();
  for (auto _ : state) {
    auto snapshot = services::refresh_snippet_cache();
    benchmark::DoNotOptimize(snapshot.get());
  }
}
BENCHMARK(BM_TriggerSnapshotRead)->Threads(1)->Threads(4)->Unit(benchmark::kNanosecond);

void BM_SummariesPage(benchmark::State& state) {
  library();
  for (auto _ : state) {
    auto page = services::list_snippet_summaries_page(20, 0, std::nullopt);
    benchmark::DoNotOptimize(page.ok());
  }
}
BENCHMARK(BM_SummariesPage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavrelo::snippets::bench
