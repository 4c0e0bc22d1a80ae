#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/snippet_library.h"
#include "commands/snippets/snippet_commands.h"
#include "snippets/snippet_store.h"
#include "snippets/trigger_snapshot.h"

namespace tavrelo::snippets::bench {
namespace {

constexpr int kLibrarySize = 10'000;

// A data folder whose database holds 10,000 snippets, shared by every benchmark of the run.
class Library {
 public:
  Library() {
    seed_snippet_library(kLibrarySize, [](int i, Snippet& s) {
      if (i % 7 == 0) s.attachments = R"([{"id":"a","type":"file","file_name":"x","order":0}])";
    });
    commands::register_snippet_commands(registry_);
  }

  const commands::CommandRegistry& registry() const { return registry_; }

 private:
  BenchDataFolder data_{"tavrelo-bench-snippets-"};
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
    Json args{{"keyword", "bench" + std::to_string(next++)},
              {"snippetText", "Hello there"},
              {"name", "n"},
              {"description", ""},
              {"aiGenerated", false}};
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
