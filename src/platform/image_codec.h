#pragma once

#include <span>

#include "platform/types.h"
#include "utils/result.h"

namespace tavrelo::platform {

Result<Bytes> encode_png(const RgbaImage& image);
// PNG at the fastest compression: larger files, several times quicker (pictures of the screen).
Result<Bytes> encode_png_fast(const RgbaImage& image);
// Baseline JPEG; `quality` 1 to 100. The alpha channel is dropped.
Result<Bytes> encode_jpeg(const RgbaImage& image, int quality);
// Decodes any image format the decoder recognises from its content (PNG, JPEG, GIF, BMP ...).
Result<RgbaImage> decode_image(std::span<const std::uint8_t> data);

// The image unchanged when both sides are within `max_side`; otherwise scaled down (triangle
// filter) to fit a `max_side` square with its aspect ratio kept, the shorter side rounded and
// at least 1 pixel.
Result<RgbaImage> fit_within(RgbaImage image, std::uint32_t max_side);

}  // namespace tavrelo::platform
