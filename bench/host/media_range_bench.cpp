#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "commands/router/registry.h"
#include "commands/router/router.h"
#include "host/host.h"
#include "utils/threads/runtime.h"

namespace tavrelo::host {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kFileBytes = 200ull << 20;
constexpr std::uint64_t kRangeBytes = 1ull << 20;

// A fresh folder under the temp folder, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "tavrelo-media-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A page seeking in a 200 MB recording: one 1 MiB range per request over loopback, through the
// real server on a kept-alive connection, at a different place each time.
void BM_MediaRangeOfALargeFile(benchmark::State& state) {
  ScratchFolder scratch;
  if (scratch.path().empty()) return state.SkipWithError("temp folder");
  const fs::path data = scratch.path() / "data";
  const fs::path recording = data / "recordings" / "long.ogg";
  fs::create_directories(recording.parent_path());
  // Sparse: the size without writing 200 MB.
  std::ofstream(recording, std::ios::binary).close();
  fs::resize_file(recording, kFileBytes);

  runtime::Runtime runtime(1, 1);
  commands::Router router(std::make_shared<commands::CommandRegistry>(), runtime);
  HostOptions options;
  options.data_dir = data;
  options.port = 0;
  options.media_roots = {data / "recordings"};
  Host host(std::move(options), router);
  if (!host.start().ok()) return state.SkipWithError("start");
  WindowOptions main;
  main.label = "main";
  if (!host.windows().create(main).ok()) return state.SkipWithError("window");

  httplib::Client client("127.0.0.1", host.port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  const std::string address = "/media" + recording.string() + "?wt=" + *host.windows().token_of("main");
  // The body lands in one buffer kept across requests, so the figure is the server's and the
  // loopback's, not the client's allocations.
  std::vector<char> body(kRangeBytes);
  std::uint64_t first = 0;
  for (auto _ : state) {
    const std::string range =
        "bytes=" + std::to_string(first) + "-" + std::to_string(first + kRangeBytes - 1);
    std::size_t received = 0;
    auto reply = client.Get(address.c_str(), {{"Range", range}}, [&](const char* data, std::size_t length) {
      if (received + length > body.size()) return false;
      std::memcpy(body.data() + received, data, length);
      received += length;
      return true;
    });
    if (!reply || reply->status != 206 || received != kRangeBytes) return state.SkipWithError("range");
    benchmark::DoNotOptimize(body.data());
    first = (first + 7 * kRangeBytes + 4096) % (kFileBytes - kRangeBytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kRangeBytes));
  host.stop();
}
BENCHMARK(BM_MediaRangeOfALargeFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tavrelo::host
