#include "platform/image_codec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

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

Status check_image_dimensions(std::uint64_t width, std::uint64_t height) {
  if (width == 0 || height == 0) return Error("Image has no pixels");
  if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
    return Error("Image too large: " + std::to_string(width) + "x" + std::to_string(height) +
                 " pixels (at most " + std::to_string(kMaxImageSide) + " a side and " +
                 std::to_string(kMaxImagePixels) + " in all)");
  return {};
}

Result<RgbaImage> decode_image(std::span<const std::uint8_t> data) {
  if (data.empty() || data.size() > INT_MAX) return Error("No image data");
  // The system's PNG and JPEG libraries decode several times faster than the portable decoder,
  // and the JPEG one lets the work of a progressive picture be bounded.
  if (auto png = decode_png(data)) return std::move(*png);
  if (auto jpeg = decode_jpeg(data)) return std::move(*jpeg);
  const int length = static_cast<int>(data.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  if (stbi_info_from_memory(data.data(), length, &width, &height, &channels) == 0)
    return Error(stbi_failure_reason() ? stbi_failure_reason() : "Image decoding failed");
  // A top-down BMP reports its height negative.
  TAVRELO_TRY(check_image_dimensions(static_cast<std::uint64_t>(std::llabs(width)),
                                     static_cast<std::uint64_t>(std::llabs(height))));
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(data.data(), length, &width, &height, &channels, 4), stbi_image_free);
  if (!pixels) return Error(stbi_failure_reason() ? stbi_failure_reason() : "Image decoding failed");
  RgbaImage image;
  image.width = static_cast<std::uint32_t>(width);
  image.height = static_cast<std::uint32_t>(height);
  image.pixels.assign(pixels.get(), pixels.get() + std::size_t{image.width} * image.height * 4);
  return image;
}

}  // namespace tavrelo::platform
