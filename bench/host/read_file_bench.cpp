#include <benchmark/benchmark.h>
#include <httplib.h>

#include <fstream>
#include <memory>
#include <string>

#include "bench/database/bench_folder.h"
#include "commands/registry.h"
#include "commands/router.h"
#include "host/event_hub.h"
#include "host/page_server.h"
#include "host/window_registry.h"
#include "utils/json.h"
#include "utils/runtime.h"

namespace tavrelo::host {
namespace {

// A page reading a file dropped on its window through "plugin:fs|read_file", as the editor does
// when an image is added: the request, the read, and the reply's bytes over the loopback.
void BM_PageServerReadsADroppedFile(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  database::bench::BenchFolder folder;
  const auto image = folder.path() / "photo.png";
  std::ofstream(image, std::ios::binary) << std::string(size, '\x89');

  WindowRegistry windows;
  WindowOptions main;
  main.label = "main";
  if (!windows.create(main).ok()) return state.SkipWithError("window");
  if (!windows.drag_drop("main", DragDrop{DragDropStage::drop, {image.string()}, std::nullopt}).ok())
    return state.SkipWithError("drop");
  EventHub events;
  runtime::Runtime runtime(2, 2);
  commands::Router router(std::make_shared<commands::CommandRegistry>(), runtime);
  PageServerOptions options;
  options.acl.grant("main", "plugin:fs|read_file");
  PageServer server(windows, events, router, std::move(options));
  if (!server.start().ok()) return state.SkipWithError("start");

  httplib::Client client("127.0.0.1", server.port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  const httplib::Headers headers{{"X-Tavrelo-Window", *windows.token_of("main")}};
  const std::string body = Json{{"path", image.string()}}.dump();
  for (auto _ : state) {
    auto reply = client.Post("/ipc/plugin:fs%7Cread_file", headers, body, "application/json");
    if (!reply || reply->status != 200 || reply->body.size() != size)
      return state.SkipWithError("read failed");
    benchmark::DoNotOptimize(reply->body.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  server.stop();
}
BENCHMARK(BM_PageServerReadsADroppedFile)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo::host
