#pragma once

#include <optional>
#include <string>

#include "platform/types.h"

namespace tavrelo::mfa {

// The text of the first QR code found. Tries the picture as it is, then drawn over white, then
// over black, each as a luminance raster and again with every value inverted, so light-on-dark
// codes and codes drawn in transparent pixels are read too. An opaque picture looks the same on
// every canvas, so only its first pair of attempts is made.
std::optional<std::string> read_qr_code(const platform::RgbaImage& image);

}  // namespace tavrelo::mfa
