#pragma once

#include <optional>
#include <span>

#include "platform/types.h"
#include "utils/result.h"

// The PNG decoder of the system's PNG library, which image_codec.h tries first.
namespace tavrelo::platform {

// PNG bytes only; none (not an error) for data that is not a PNG, so callers can try another decoder.
std::optional<Result<RgbaImage>> decode_png(std::span<const std::uint8_t> data);

}  // namespace tavrelo::platform
