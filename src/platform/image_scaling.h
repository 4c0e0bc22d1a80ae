#pragma once

#include <cstdint>

#include "platform/types.h"
#include "utils/result.h"

namespace tavrelo::platform {

struct ImageSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The size an image of `width` x `height` scales to so that both sides are within `max_side`: its
// own when it fits, otherwise the longer side becomes `max_side` and the shorter one is rounded,
// never below 1 nor past `max_side`. Both sides and `max_side` are at least 1.
ImageSize fitted_size(std::uint32_t width, std::uint32_t height, std::uint32_t max_side);

// The image unchanged when both sides are within `max_side`; otherwise scaled down to
// `fitted_size` with a triangle filter, each channel on its own. Fails only for an image whose
// pixel buffer does not match its size, or a `max_side` of 0.
Result<RgbaImage> fit_within(RgbaImage image, std::uint32_t max_side);

}  // namespace tavrelo::platform
