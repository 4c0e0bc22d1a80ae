#pragma once

#include <span>

#include "platform/types.h"
#include "utils/result.h"

namespace tavrelo::platform {

Result<Bytes> encode_png(const RgbaImage& image);
// Decodes any image format the decoder recognises from its content (PNG, JPEG, GIF, BMP ...).
Result<RgbaImage> decode_image(std::span<const std::uint8_t> data);

}  // namespace tavrelo::platform
