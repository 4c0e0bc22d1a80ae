#pragma once

#include <string>

#include "platform/types.h"

// Pictures of QR codes for the import tests, made by an independent encoder (qrencode) at test time
// and re-encoded into the other formats the import reads.
namespace tavrelo::mfa::testing {

// qrencode's PNG of `text`, 6 pixels a module, colours as RRGGBB or RRGGBBAA.
std::string qrencode_png(const std::string& text, const std::string& foreground,
                         const std::string& background);

// Two-colour GIF (pixels darker than mid-grey black, the others white), LZW codes kept at 3 bits.
std::string gif_of(const platform::RgbaImage& image);
// Uncompressed RGBA TIFF with straight alpha.
std::string tiff_of(const platform::RgbaImage& image);
// Lossless WebP.
std::string webp_of(const platform::RgbaImage& image);

}  // namespace tavrelo::mfa::testing
