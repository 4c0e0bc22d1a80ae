#include "mfa/exchange/qr_reader.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "utils/utf8.h"

namespace tavrelo::mfa {

namespace {

using Raster = std::vector<std::uint8_t>;

enum class Canvas { kNone, kWhite, kBlack };

std::uint8_t over(unsigned colour, unsigned alpha, unsigned background) {
  return static_cast<std::uint8_t>((colour * alpha + background * (255 - alpha) + 127) / 255);
}

// ITU-R BT.601 weights in fixed point.
std::uint8_t luminance(unsigned r, unsigned g, unsigned b) {
  return static_cast<std::uint8_t>((306 * r + 601 * g + 117 * b + 0x200) >> 10);
}

Raster luminance_raster(const platform::RgbaImage& image, Canvas canvas) {
  const std::size_t count = std::size_t{image.width} * image.height;
  Raster raster(count);
  const std::uint8_t* pixel = image.pixels.data();
  const unsigned background = canvas == Canvas::kWhite ? 255 : 0;
  for (std::size_t i = 0; i < count; ++i, pixel += 4) {
    if (canvas == Canvas::kNone) {
      raster[i] = luminance(pixel[0], pixel[1], pixel[2]);
    } else {
      const unsigned alpha = pixel[3];
      raster[i] = luminance(over(pixel[0], alpha, background), over(pixel[1], alpha, background),
                            over(pixel[2], alpha, background));
    }
  }
  return raster;
}

std::optional<std::string> read_raster(const Raster& raster, const platform::RgbaImage& image) {
  const ZXing::ImageView view(raster.data(), static_cast<int>(image.width), static_cast<int>(image.height),
                              ZXing::ImageFormat::Lum);
  const ZXing::Result result =
      ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
  if (!result.isValid()) return std::nullopt;
  // The reader converts every segment to UTF-8; a stray invalid byte must not break the reply.
  return utf8::to_valid(result.text());
}

std::optional<std::string> read_both_ways(Raster raster, const platform::RgbaImage& image) {
  if (auto text = read_raster(raster, image)) return text;
  for (std::uint8_t& value : raster) value = static_cast<std::uint8_t>(255 - value);
  return read_raster(raster, image);
}

bool is_opaque(const platform::RgbaImage& image) {
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
    if (image.pixels[i] != 255) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> read_qr_code(const platform::RgbaImage& image) {
  if (image.width == 0 || image.height == 0 ||
      image.pixels.size() != std::size_t{image.width} * image.height * 4)
    return std::nullopt;
  if (auto text = read_both_ways(luminance_raster(image, Canvas::kNone), image)) return text;
  if (is_opaque(image)) return std::nullopt;
  for (const Canvas canvas : {Canvas::kWhite, Canvas::kBlack}) {
    if (auto text = read_both_ways(luminance_raster(image, canvas), image)) return text;
  }
  return std::nullopt;
}

}  // namespace tavrelo::mfa
