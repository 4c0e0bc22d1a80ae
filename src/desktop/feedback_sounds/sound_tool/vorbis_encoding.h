#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "utils/result.h"

namespace tavrelo::services::sound_tool {

// Mono float samples as a complete Ogg Vorbis file. The stream's serial number is fixed, so the
// same samples always give the same bytes.
Result<std::vector<std::uint8_t>> encode_ogg_vorbis(std::span<const float> samples,
                                                    std::uint32_t sample_rate);

}  // namespace tavrelo::services::sound_tool
