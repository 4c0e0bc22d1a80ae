#pragma once

#include <string>
#include <string_view>

#include "platform/image_codec.h"
#include "utils/base64.h"

namespace tavrelo::clipboard::tests {

// A red and a blue pixel: small enough to compare whole, two colours to catch swapped channels.
inline const platform::RgbaImage kTwoPixels{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};

// kTwoPixels as a PNG data URL, under the given image type.
inline std::string png_data_url(std::string_view type = "png") {
  return "data:image/" + std::string(type) + ";base64," + base64_encode(*platform::encode_png(kTwoPixels));
}

}  // namespace tavrelo::clipboard::tests
