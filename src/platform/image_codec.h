#pragma once

#include <cstdint>
#include <span>

#include "platform/types.h"
#include "utils/result.h"

namespace tavrelo::platform {

Result<Bytes> encode_png(const RgbaImage& image);
// PNG at the fastest compression: larger files, several times quicker (pictures of the screen).
Result<Bytes> encode_png_fast(const RgbaImage& image);
// How finely a JPEG keeps colour: every other pixel each way (the usual, smaller), or every pixel.
enum class ChromaSampling { halved, full };

// Baseline JFIF JPEG with the standard's example tables scaled for `quality` (1 to 100). The alpha
// channel is dropped.
Result<Bytes> encode_jpeg(const RgbaImage& image, int quality,
                          ChromaSampling chroma = ChromaSampling::halved);

// The largest picture any decoder here takes: a file declaring more is refused from its header,
// before its pixels are allocated or decoded, so a few bytes cannot claim gigabytes.
inline constexpr std::uint64_t kMaxImageSide = 16384;
inline constexpr std::uint64_t kMaxImagePixels = std::uint64_t{64} << 20;

// Refused unless both sides are 1 to `kMaxImageSide` and their product at most `kMaxImagePixels`:
// "Image too large: {width}x{height} pixels (at most 16384 a side and 67108864 in all)".
Status check_image_dimensions(std::uint64_t width, std::uint64_t height);

// Decodes any image format the decoders recognise from its content (PNG, JPEG, GIF, BMP and the
// rarer ones of the portable decoder), the first frame only. The declared size passes
// `check_image_dimensions` first; a progressive JPEG with more scans than any encoder writes is
// refused, so no picture costs more work than its pixels.
Result<RgbaImage> decode_image(std::span<const std::uint8_t> data);

}  // namespace tavrelo::platform
