#pragma once

#include <optional>
#include <span>

#include "platform/types.h"
#include "utils/result.h"

// The decoders of the system's PNG and JPEG libraries, which image_codec.h tries first. Both check
// the declared size (`check_image_dimensions`) before they allocate the pixels.
namespace tavrelo::platform {

// A progressive JPEG is decoded scan by scan over the whole picture; encoders write about ten.
inline constexpr int kMaxJpegScans = 100;

// PNG bytes only; none (not an error) for data that is not a PNG, so callers can try another decoder.
std::optional<Result<RgbaImage>> decode_png(std::span<const std::uint8_t> data);
// JPEG bytes only (none for other data), as opaque RGBA; CMYK pictures are converted.
std::optional<Result<RgbaImage>> decode_jpeg(std::span<const std::uint8_t> data);

}  // namespace tavrelo::platform
