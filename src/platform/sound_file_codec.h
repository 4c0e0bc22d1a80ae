#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/audio_out.h"
#include "utils/result.h"

// Sound files held in memory, read by libsndfile (WAV, FLAC, Ogg Vorbis, MP3 and the other
// formats it knows).
namespace tavrelo::platform {

// The whole file as interleaved float samples; `name` labels the sound. Fails with libsndfile's
// own text when the bytes are not a sound file it reads.
Result<Sound> decode_sound_file(std::span<const std::uint8_t> data, std::string name);

// Whether libsndfile opens the bytes as sound with at least one channel and a sample rate; reads
// the header only. Fails with libsndfile's text.
Status check_sound_file(std::span<const std::uint8_t> data);

}  // namespace tavrelo::platform
