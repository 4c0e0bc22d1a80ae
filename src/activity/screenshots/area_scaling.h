#pragma once

#include <cstdint>

#include "platform/types.h"
#include "utils/result.h"

namespace tavrelo::activity {

// Each target pixel is the average of the source area it covers, partly covered source pixels
// weighted by their share; enlarging spreads each source pixel over the target pixels it covers.
// Fails for an empty target or a pixel buffer that does not match the image's size.
Result<platform::RgbaImage> scale_by_area(const platform::RgbaImage& source, std::uint32_t width,
                                          std::uint32_t height);

}  // namespace tavrelo::activity
