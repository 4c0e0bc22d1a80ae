#include <benchmark/benchmark.h>

#include <memory>

#include "commands/router/router.h"

namespace tavrelo::commands {
namespace {

// An inline command end to end: lookup, argument decoding, handler, answer.
void BM_InvokeInlineCommand(benchmark::State& state) {
  auto registry = std::make_shared<CommandRegistry>();
  registry->add("add_clipboard_tag", [](const CommandCall& call) -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(auto entry_id, call.args.required<std::int64_t>("entryId"));
    TAVRELO_ASSIGN_OR_RETURN(auto tag, call.args.required<std::string>("tag"));
    return Json(entry_id + static_cast<std::int64_t>(tag.size()));
  });
  runtime::Runtime runtime(1, 1);
  Router router(registry, runtime);
  const Json payload = {{"entryId", 41}, {"tag", "work"}};
  std::int64_t answered = 0;
  for (auto _ : state) {
    router.invoke({"main", "add_clipboard_tag", payload},
                  [&](Result<Json> result) { answered += result->get<std::int64_t>(); });
  }
  benchmark::DoNotOptimize(answered);
}
BENCHMARK(BM_InvokeInlineCommand);

// The worst lookup: a name that is not in the table.
void BM_InvokeUnknownName(benchmark::State& state) {
  auto registry = std::make_shared<const CommandRegistry>();
  runtime::Runtime runtime(1, 1);
  Router router(registry, runtime);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        router.invoke({"main", "speech_trigger_read_aloudx", Json::object()}, [](Result<Json>) {}));
  }
}
BENCHMARK(BM_InvokeUnknownName);

}  // namespace
}  // namespace tavrelo::commands
