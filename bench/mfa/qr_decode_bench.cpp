// Reading a QR code out of a pasted 1920x1080 screenshot (a PNG as a data URL, as the pages send
// it): with one code on it, and without one, opaque (two reads) and with one translucent pixel
// (all six reads).
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "mfa/exchange/qr_image_decode.h"
#include "platform/image_codec.h"
#include "utils/base64.h"

namespace {

using namespace tavrelo;

constexpr std::uint32_t kWidth = 1920;
constexpr std::uint32_t kHeight = 1080;
constexpr std::string_view kLink =
    "otpauth://totp/"
    "Example%20Corp:alice%40mail.example?secret=JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP&issuer=Example%20Corp";

void fill(platform::RgbaImage& image, std::uint32_t x0, std::uint32_t y0, std::uint32_t w, std::uint32_t h,
          std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  for (std::uint32_t y = y0; y < y0 + h && y < image.height; ++y) {
    for (std::uint32_t x = x0; x < x0 + w && x < image.width; ++x) {
      std::uint8_t* pixel = &image.pixels[(std::size_t{y} * image.width + x) * 4];
      pixel[0] = r;
      pixel[1] = g;
      pixel[2] = b;
      pixel[3] = 255;
    }
  }
}

// A desktop-like picture: a light page with a side bar, a title bar, lines of dark "words" and a
// noisy photo, the busy detail a QR reader has to look through.
platform::RgbaImage screenshot() {
  platform::RgbaImage image{kWidth, kHeight, std::vector<std::uint8_t>(std::size_t{kWidth} * kHeight * 4)};
  fill(image, 0, 0, kWidth, kHeight, 243, 243, 243);
  fill(image, 0, 0, kWidth, 40, 32, 33, 36);
  fill(image, 0, 40, 280, kHeight - 40, 225, 228, 234);
  std::uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (std::uint32_t line = 0; line < 40; ++line) {
    std::uint32_t x = 320;
    while (x < 1100) {
      const std::uint32_t word = 12 + next() % 60;
      fill(image, x, 80 + line * 24, word, 10, 40, 40, 48);
      x += word + 8;
    }
  }
  for (std::uint32_t y = 600; y < 1000; ++y) {
    for (std::uint32_t x = 1300; x < 1860; ++x) {
      const auto v = static_cast<std::uint8_t>((x + y) / 8 + next() % 40);
      fill(image, x, y, 1, 1, v, static_cast<std::uint8_t>(v / 2 + 60), static_cast<std::uint8_t>(255 - v));
    }
  }
  return image;
}

void draw_code(platform::RgbaImage& image, std::uint32_t left, std::uint32_t top, std::uint32_t module) {
  const ZXing::BitMatrix matrix =
      ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(4).encode(std::string(kLink), 1, 1);
  for (int y = 0; y < matrix.height(); ++y) {
    for (int x = 0; x < matrix.width(); ++x) {
      const std::uint8_t shade = matrix.get(x, y) ? 0 : 255;
      fill(image, left + static_cast<std::uint32_t>(x) * module, top + static_cast<std::uint32_t>(y) * module,
           module, module, shade, shade, shade);
    }
  }
}

std::string data_url_of(const platform::RgbaImage& image) {
  const auto png = platform::encode_png(image);
  if (!png) std::abort();
  return "data:image/png;base64," + base64_encode(*png);
}

void run_decode(benchmark::State& state, const std::string& data_url, bool expect_code) {
  for (auto _ : state) {
    const auto text = mfa::decode_qr_image(data_url);
    if (static_cast<bool>(text) != expect_code) {
      state.SkipWithError(expect_code ? "the code was not found" : "a code was found");
      return;
    }
    benchmark::DoNotOptimize(text);
  }
}

void BM_QrScreenshotWithCode(benchmark::State& state) {
  static const std::string data_url = [] {
    auto image = screenshot();
    draw_code(image, 1200, 120, 5);
    return data_url_of(image);
  }();
  run_decode(state, data_url, true);
}
BENCHMARK(BM_QrScreenshotWithCode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QrScreenshotWithoutCode(benchmark::State& state) {
  static const std::string data_url = data_url_of(screenshot());
  run_decode(state, data_url, false);
}
BENCHMARK(BM_QrScreenshotWithoutCode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QrTranslucentScreenshotWithoutCode(benchmark::State& state) {
  static const std::string data_url = [] {
    auto image = screenshot();
    image.pixels[3] = 254;
    return data_url_of(image);
  }();
  run_decode(state, data_url, false);
}
BENCHMARK(BM_QrTranslucentScreenshotWithoutCode)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
