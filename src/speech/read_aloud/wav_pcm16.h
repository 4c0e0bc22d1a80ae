#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The built-in voice's sound files: 16-bit mono PCM WAV with the plain 44-byte header.
namespace tavrelo::speech {

// "RIFF", the sizes (wrapping at 32 bits), a 16-byte "fmt " chunk for 16-bit mono PCM at
// `sample_rate`, then the "data" chunk with the samples, all little-endian.
std::vector<std::uint8_t> write_pcm16_wav(std::span<const std::int16_t> samples, std::uint32_t sample_rate);

// The milliseconds (truncated) of mono 16-bit samples in the file's "data" chunk at
// `sample_rate`, found by walking the chunks after the "RIFF"/"WAVE"/"fmt " header; a declared
// size past the end counts the bytes present. None when the header or the data chunk is missing;
// 0 for a sample rate of 0.
std::optional<std::uint64_t> wav_data_duration_ms(std::span<const std::uint8_t> wav,
                                                  std::uint32_t sample_rate);

}  // namespace tavrelo::speech
