#pragma once

#include <cstdint>

#include "platform/types.h"

// Small image files whose headers say what a test needs (huge sizes, unusual layouts), most of them
// with hardly any pixel data behind the header.
namespace tavrelo::platform::testing {

// A PNG with a valid header chunk declaring `width` x `height` RGBA, a few compressed bytes and
// the end chunk.
Bytes png_declaring(std::uint32_t width, std::uint32_t height);
// A GIF whose screen and only frame declare `width` x `height`, with two colours and a few pixels.
Bytes gif_declaring(std::uint16_t width, std::uint16_t height);
// A real JPEG of a few pixels whose frame header is changed to declare `width` x `height`.
Bytes jpeg_declaring(std::uint16_t width, std::uint16_t height);
// A 24-bit uncompressed BMP file declaring `width` x `height`; `pixel_rows` rows of pixels follow.
Bytes bmp_declaring(std::int32_t width, std::int32_t height, std::uint32_t pixel_rows);
// A complete 32-bit BMP file with bit-field colour masks (a 40-byte header followed by three
// masks), every pixel `pixel`.
Bytes bitfield_bmp(std::int32_t width, std::int32_t height, std::uint32_t red_mask, std::uint32_t green_mask,
                   std::uint32_t blue_mask, std::uint32_t pixel);

}  // namespace tavrelo::platform::testing
