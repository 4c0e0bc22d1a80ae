#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

#include "desktop/foreground/screen_pictures.h"
#include "ollama/model_image.h"
#include "platform/image_codec.h"
#include "platform/image_scaling.h"
#include "platform/screen_capture.h"
#include "utils/base64.h"

namespace tavrelo {
namespace {

// Smooth shapes with grain on top, so that neither encoder gets the easy case of flat colour.
platform::RgbaImage photo_like(std::uint32_t width, std::uint32_t height) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> grain(-12, 12);
  platform::RgbaImage image{width, height, {}};
  image.pixels.reserve(std::size_t{width} * height * 4);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const double wave = std::sin(x * 0.013) * std::cos(y * 0.017);
      const auto channel = [&](double base) {
        return static_cast<std::uint8_t>(std::clamp(base + wave * 60 + grain(random), 0.0, 255.0));
      };
      image.pixels.insert(image.pixels.end(), {channel(120 + 100.0 * x / width),
                                               channel(90 + 80.0 * y / height), channel(140), 0xFF});
    }
  }
  return image;
}

// A copied screenshot as the clipboard history holds it (PNG, base64) to the JPEG a vision
// request carries.
void BM_PrepareImageForModel3000x1000(benchmark::State& state) {
  const std::string png = base64_encode(platform::encode_png(photo_like(3000, 1000)).value());
  for (auto _ : state) {
    auto prepared = ollama::prepare_image_for_model(png);
    if (!prepared) state.SkipWithError(prepared.error_text().c_str());
    benchmark::DoNotOptimize(prepared);
  }
}
BENCHMARK(BM_PrepareImageForModel3000x1000)->Unit(benchmark::kMillisecond);

// The steps of both, to see where the time goes.
void BM_Step(benchmark::State& state) {
  const auto photo = photo_like(state.range(0) == 0 ? 3000 : 1920, state.range(0) == 0 ? 1000 : 1080);
  const auto png = platform::encode_png(photo).value();
  const auto small = platform::fit_within(photo, 1024).value();
  const auto fast_png = platform::encode_png_fast(photo).value();
  for (auto _ : state) {
    switch (state.range(1)) {
      case 0: benchmark::DoNotOptimize(platform::decode_image(png)); break;
      case 1: benchmark::DoNotOptimize(platform::fit_within(photo, 1024)); break;
      case 2: benchmark::DoNotOptimize(platform::encode_jpeg(small, 75)); break;
      case 3: benchmark::DoNotOptimize(platform::encode_png_fast(photo)); break;
      case 4: benchmark::DoNotOptimize(base64_encode(fast_png)); break;
    }
  }
}
BENCHMARK(BM_Step)->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4}})->Unit(benchmark::kMillisecond);

// A screen that hands over a ready picture: what is measured is our side (the hand-over to the
// blocking worker, PNG and base64 encoding), not a desktop's pixel copy.
class PhotoScreen final : public platform::ScreenCapture {
 public:
  PhotoScreen() : picture_(photo_like(1920, 1080)) {}
  Result<platform::RgbaImage> capture_primary() override { return picture_; }
  Result<std::vector<platform::Monitor>> list_monitors() override {
    return std::vector<platform::Monitor>{{"one", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.0, true}};
  }
  Result<std::vector<platform::TopLevelWindow>> list_windows() override {
    return std::vector<platform::TopLevelWindow>{};
  }
  Result<platform::RgbaImage> capture_area(const platform::Rect&) override { return picture_; }

 private:
  platform::RgbaImage picture_;
};

void BM_CaptureScreen1920x1080(benchmark::State& state) {
  PhotoScreen screen;
  for (auto _ : state) {
    auto picture = services::capture_screen(screen);
    if (!picture) state.SkipWithError(picture.error_text().c_str());
    benchmark::DoNotOptimize(picture);
  }
}
BENCHMARK(BM_CaptureScreen1920x1080)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo
