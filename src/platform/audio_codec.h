#pragma once

#include <span>
#include <string>

#include "platform/audio_out.h"
#include "utils/result.h"

namespace tavrelo::platform {

// Decodes a whole Ogg Vorbis file held in memory into interleaved float samples; `name` labels
// the sound. Fails with "Not an Ogg Vorbis stream" or "Ogg Vorbis decoding failed".
Result<Sound> decode_ogg_vorbis(std::span<const std::uint8_t> data, std::string name);

}  // namespace tavrelo::platform
