#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "activity/capture/capture_sample.h"
#include "activity/input_counters.h"
#include "activity/screenshots/thumbnails.h"
#include "activity/store/activity_database.h"
#include "bench/database/bench_folder.h"
#include "platform/image_codec.h"
#include "platform/sim/sim_desktop.h"
#include "utils/sha256.h"

namespace tavrelo::activity::bench {
namespace {

using database::bench::BenchFolder;

ActivityKey capture_key() {
  return ActivityKey(std::vector<std::uint8_t>(32, 0x4e));
}

// A 1920x1080 picture with the detail of a busy screen: gradients under fine noise, which costs
// the encoder more than the simulated desktop's flat windows.
platform::RgbaImage busy_screen() {
  platform::RgbaImage image{1920, 1080, {}};
  image.pixels.resize(std::size_t{1920} * 1080 * 4);
  std::mt19937 noise(7);
  for (std::uint32_t y = 0; y < image.height; ++y) {
    for (std::uint32_t x = 0; x < image.width; ++x) {
      std::uint8_t* pixel = &image.pixels[(std::size_t{y} * image.width + x) * 4];
      const auto grain = static_cast<std::uint8_t>(noise() % 24);
      pixel[0] = static_cast<std::uint8_t>(x * 255 / 1920 / 2 + grain);
      pixel[1] = static_cast<std::uint8_t>(y * 255 / 1080 / 2 + grain);
      pixel[2] = static_cast<std::uint8_t>((x ^ y) & 0x7F);
      pixel[3] = 255;
    }
  }
  return image;
}

// One sample of a 1920x1080 simulated desktop with input, so that its screenshot is encoded,
// hashed, sealed, written and queued every time beside its two events (target: under 60 ms).
void BM_CaptureSample1080p(benchmark::State& state) {
  BenchFolder folder;
  platform::PlatformOptions options;
  options.data_dir = folder.path() / "desktop";
  options.profile_root = folder.path() / "profile";
  auto desktop = platform::make_platform("sim", std::move(options));
  if (!desktop) return state.SkipWithError("no simulated desktop");
  platform::sim::AppSetup editor;
  editor.exe_name = "code.exe";
  editor.title = u"main.cpp - project";
  editor.area = {0, 0, 1920, 1080};
  (*desktop)->sim()->create_app(editor);
  const ActivityKey key = capture_key();
  auto db = open_activity_db(activity_db_path(folder.path()).value(), key);
  if (!db) return state.SkipWithError("no activity database");
  const ScreenshotFiles files(folder.path(), key);
  CaptureState capture;
  for (auto _ : state) {
    record_keystroke(false);
    auto outcome = capture_activity_sample(capture, db->connection(),
                                           {**desktop, process_clock(), folder.path(), files});
    if (!outcome || outcome->screenshot_queued != 1) state.SkipWithError("no screenshot queued");
  }
}
BENCHMARK(BM_CaptureSample1080p)->Unit(benchmark::kMillisecond);

// The encoding alone of a busy 1920x1080 screen as a sample stores it.
void BM_EncodeBusyScreen1080p(benchmark::State& state) {
  const platform::RgbaImage screen = busy_screen();
  for (auto _ : state) {
    auto jpeg = platform::encode_jpeg(screen, kScreenshotQuality, platform::ChromaSampling::full);
    benchmark::DoNotOptimize(sha256_hex(std::span<const std::uint8_t>(*jpeg)));
  }
}
BENCHMARK(BM_EncodeBusyScreen1080p)->Unit(benchmark::kMillisecond);

// One thumbnail of a stored busy 1920x1080 screenshot: open, decode, scale, encode, seal, write
// (target: under 30 ms).
void BM_Thumbnail1080p(benchmark::State& state) {
  BenchFolder folder;
  const ActivityKey key = capture_key();
  const ScreenshotFiles files(folder.path(), key);
  const auto jpeg =
      platform::encode_jpeg(busy_screen(), kScreenshotQuality, platform::ChromaSampling::full).value();
  const std::string hash = sha256_hex(std::span<const std::uint8_t>(jpeg));
  if (!files.write(screenshot_file_name(hash), jpeg)) return state.SkipWithError("screenshot not stored");
  for (auto _ : state) {
    auto thumbnail = make_screenshot_thumbnail(files, hash);
    if (!thumbnail) state.SkipWithError("no thumbnail");
  }
}
BENCHMARK(BM_Thumbnail1080p)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo::activity::bench
