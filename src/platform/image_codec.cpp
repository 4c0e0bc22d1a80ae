#include "platform/image_codec.h"

#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "platform/fast_codecs.h"

namespace tavrelo::platform {

namespace {

void append_to_bytes(void* context, void* data, int size) {
  auto* out = static_cast<Bytes*>(context);
  const auto* begin = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), begin, begin + size);
}

Status check_pixels(const RgbaImage& image) {
  if (image.width == 0 || image.height == 0 || image.width > INT_MAX / 4 || image.height > INT_MAX)
    return Error("Image has no pixels");
  if (image.pixels.size() != std::size_t{image.width} * image.height * 4)
    return Error("Pixel buffer does not match the image size");
  return {};
}

}  // namespace

Result<Bytes> encode_png(const RgbaImage& image) {
  TAVRELO_TRY(check_pixels(image));
  Bytes out;
  const int stride = static_cast<int>(image.width * 4);
  if (stbi_write_png_to_func(append_to_bytes, &out, static_cast<int>(image.width),
                             static_cast<int>(image.height), 4, image.pixels.data(), stride) == 0)
    return Error("PNG encoding failed");
  return out;
}

Result<RgbaImage> decode_image(std::span<const std::uint8_t> data) {
  if (data.empty() || data.size() > INT_MAX) return Error("No image data");
  // The system's PNG library inflates several times faster than the portable decoder.
  if (auto png = decode_png(data)) return std::move(*png);
  int width = 0;
  int height = 0;
  int channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &width, &height, &channels, 4),
      stbi_image_free);
  if (!pixels) return Error(stbi_failure_reason() ? stbi_failure_reason() : "Image decoding failed");
  RgbaImage image;
  image.width = static_cast<std::uint32_t>(width);
  image.height = static_cast<std::uint32_t>(height);
  image.pixels.assign(pixels.get(), pixels.get() + std::size_t{image.width} * image.height * 4);
  return image;
}

Result<RgbaImage> fit_within(RgbaImage image, std::uint32_t max_side) {
  TAVRELO_TRY(check_pixels(image));
  if (max_side == 0) return Error("Image has no pixels");
  if (image.width <= max_side && image.height <= max_side) return image;
  const double scale = static_cast<double>(max_side) / std::max(image.width, image.height);
  const auto side = [&](std::uint32_t length) {
    return std::clamp<std::uint32_t>(static_cast<std::uint32_t>(std::lround(length * scale)), 1, max_side);
  };
  RgbaImage scaled;
  scaled.width = side(image.width);
  scaled.height = side(image.height);
  scaled.pixels.resize(std::size_t{scaled.width} * scaled.height * 4);
  if (stbir_resize_uint8_generic(image.pixels.data(), static_cast<int>(image.width),
                                 static_cast<int>(image.height), 0, scaled.pixels.data(),
                                 static_cast<int>(scaled.width), static_cast<int>(scaled.height), 0, 4,
                                 STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_TRIANGLE,
                                 STBIR_COLORSPACE_LINEAR, nullptr) == 0)
    return Error("Image scaling failed");
  return scaled;
}

}  // namespace tavrelo::platform
