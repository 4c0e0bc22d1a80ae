#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/snippet_library.h"
#include "commands/snippets/group_commands.h"
#include "commands/snippets/snippet_read_commands.h"
#include "database/preference_store.h"
#include "snippets/group_store.h"

namespace tavrelo::snippets::bench {
namespace {

constexpr int kLibrarySize = 10'000;
constexpr int kGroupCount = 30;

// 10,000 snippets in 30 groups, with the model server unreachable (nothing listens on the
// discard port), shared by every benchmark of the run.
class Library {
 public:
  Library() {
    (void)database::write_preference("ollama_url", "http://127.0.0.1:9");
    std::vector<Group> groups;
    for (int g = 0; g < kGroupCount; ++g)
      groups.push_back(services::new_group_with_name("Group " + std::to_string(g), ""));
    (void)services::restore_groups(groups);
    seed_snippet_library(kLibrarySize, [&groups](int i, Snippet& s) {
      if (i % 3 == 0) s.description = "an email reply";
      s.group_id = groups[static_cast<std::size_t>(i % kGroupCount)].uuid;
    });
    commands::register_snippet_read_commands(registry_);
    commands::register_group_commands(registry_);
  }

  Result<Json> call(const std::string& command, Json args) const {
    return registry_.find(command)->handler(
        commands::CommandCall{"main", commands::Args(command, std::move(args))});
  }

 private:
  BenchDataFolder data_{"tavrelo-bench-reads-"};
  commands::CommandRegistry registry_;
};

Library& library() {
  static Library instance;
  return instance;
}

// A query that thousands of snippets contain: the full 1,000 candidates are ranked.
void BM_SearchPageBroadQuery(benchmark::State& state) {
  const auto& lib = library();
  for (auto _ : state) {
    auto page = lib.call("get_snippet_summaries_paginated", {{"search", "email"}, {"limit", 20}});
    if (!page.ok() || page->size() != 20) state.SkipWithError("search failed");
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_SearchPageBroadQuery)->Unit(benchmark::kMillisecond);

void BM_SearchPageNarrowQuery(benchmark::State& state) {
  const auto& lib = library();
  for (auto _ : state) {
    auto page = lib.call("get_snippet_summaries_paginated", {{"search", "kw123"}, {"limit", 20}});
    if (!page.ok() || page->empty()) state.SkipWithError("search failed");
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_SearchPageNarrowQuery)->Unit(benchmark::kMillisecond);

void BM_GetGroupsFromCache(benchmark::State& state) {
  const auto& lib = library();
  (void)lib.call("get_groups", Json::object());
  for (auto _ : state) {
    auto groups = lib.call("get_groups", Json::object());
    if (!groups.ok() || groups->size() < kGroupCount) state.SkipWithError("get_groups failed");
    benchmark::DoNotOptimize(groups);
  }
}
BENCHMARK(BM_GetGroupsFromCache)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavrelo::snippets::bench
