#include <benchmark/benchmark.h>
#include <httplib.h>

#include <memory>
#include <string>

#include "commands/registry.h"
#include "commands/router.h"
#include "host/event_hub.h"
#include "host/page_server.h"
#include "host/window_registry.h"
#include "utils/runtime.h"

namespace tavrelo::host {
namespace {

// One page calling one command through the loopback page server, on a kept-alive connection,
// as a page's bridge does. `command` is answered inline or from a runtime task.
void command_round_trip(benchmark::State& state, const char* command) {
  WindowRegistry windows;
  WindowOptions main;
  main.label = "main";
  if (!windows.create(main).ok()) return state.SkipWithError("window");
  EventHub events;
  runtime::Runtime runtime(2, 2);
  auto registry = std::make_shared<commands::CommandRegistry>();
  registry->add(command, [](const commands::CommandCall& call) -> Result<Json> {
    return Json{{"window", call.window_label}, {"ok", true}};
  });
  commands::Router router(registry, runtime);
  PageServerOptions options;
  options.acl.grant("main", command);
  PageServer server(windows, events, router, std::move(options));
  if (!server.start().ok()) return state.SkipWithError("start");

  httplib::Client client("127.0.0.1", server.port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  const httplib::Headers headers{{"X-Tavrelo-Window", *windows.token_of("main")}};
  const std::string path = std::string("/ipc/") + command;
  const std::string body = R"({"key":"language"})";
  for (auto _ : state) {
    auto reply = client.Post(path.c_str(), headers, body, "application/json");
    if (!reply || reply->status != 200) return state.SkipWithError("call failed");
    benchmark::DoNotOptimize(reply->body);
  }
  server.stop();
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
