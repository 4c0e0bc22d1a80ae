#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/host/loopback_page.h"
#include "commands/router/registry.h"

namespace tavrelo::host {
namespace {

using bench::LoopbackPage;

// One page calling one command through the loopback page server, on a kept-alive connection,
// as a page's bridge does. `command` is answered inline or from a runtime task.
void command_round_trip(benchmark::State& state, const char* command) {
  auto registry = std::make_shared<commands::CommandRegistry>();
  registry->add(command, [](const commands::CommandCall& call) -> Result<Json> {
    return Json{{"window", call.window_label}, {"ok", true}};
  });
  LoopbackPage page(registry, command);
  if (const char* failed = page.start()) return state.SkipWithError(failed);
  const std::string path = std::string("/ipc/") + command;
  const std::string body = R"({"key":"language"})";
  for (auto _ : state) {
    auto reply = page.post(path, body);
    if (!reply || reply->status != 200) return state.SkipWithError("call failed");
    benchmark::DoNotOptimize(reply->body);
  }
}

void BM_PageServerInlineCommandRoundTrip(benchmark::State& state) {
  command_round_trip(state, "is_ghost_text_active");
}
BENCHMARK(BM_PageServerInlineCommandRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_PageServerSpawnedCommandRoundTrip(benchmark::State& state) {
  command_round_trip(state, "get_preference");
}
BENCHMARK(BM_PageServerSpawnedCommandRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavrelo::host
