#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/types.h"
#include "utils/result.h"

// Pictures the user drops or pastes to import an authenticator code from.
namespace tavrelo::mfa {

// Bounds on what one import may make the program hold and scan.
inline constexpr std::size_t kMaxImportImageBytes = std::size_t{16} << 20;
inline constexpr std::uint64_t kMaxImportImagePixels = 40'000'000;
inline constexpr std::string_view kImageTooLarge = "image too large";

// A PNG, JPEG, GIF (first frame), TIFF (first page) or WebP picture, the format told by its first
// bytes, as 8-bit RGBA with straight alpha. More than kMaxImportImageBytes, or a declared size of
// more than kMaxImportImagePixels, fails with kImageTooLarge before any pixel is decoded; other
// failures carry the decoder's message.
Result<platform::RgbaImage> decode_import_image(std::span<const std::uint8_t> bytes);

}  // namespace tavrelo::mfa
