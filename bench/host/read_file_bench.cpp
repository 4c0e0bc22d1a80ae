#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "bench/database/bench_folder.h"
#include "bench/host/loopback_page.h"
#include "commands/router/registry.h"
#include "utils/json.h"

namespace tavrelo::host {
namespace {

using bench::LoopbackPage;

// A page reading a file dropped on its window through "plugin:fs|read_file", as the editor does
// when an image is added: the request, the read, and the reply's bytes over the loopback.
void BM_PageServerReadsADroppedFile(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  database::bench::BenchFolder folder;
  const auto image = folder.path() / "photo.png";
  std::ofstream(image, std::ios::binary) << std::string(size, '\x89');

  LoopbackPage page(std::make_shared<commands::CommandRegistry>(), "plugin:fs|read_file");
  if (const char* failed = page.start()) return state.SkipWithError(failed);
  if (!page.windows().drag_drop("main", DragDrop{DragDropStage::drop, {image.string()}, std::nullopt}).ok())
    return state.SkipWithError("drop");
  const std::string body = Json{{"path", image.string()}}.dump();
  for (auto _ : state) {
    auto reply = page.post("/ipc/plugin:fs%7Cread_file", body);
    if (!reply || reply->status != 200 || reply->body.size() != size)
      return state.SkipWithError("read failed");
    benchmark::DoNotOptimize(reply->body.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_PageServerReadsADroppedFile)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo::host
