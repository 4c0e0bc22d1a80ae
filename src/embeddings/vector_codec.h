#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tavrelo::embeddings {

using EmbeddingVector = std::vector<float>;
using EmbeddingBlob = std::vector<std::uint8_t>;

// v × 127 clamped to −127..127 and truncated toward zero; NaN becomes 0.
std::int8_t quantize_value(float value);

// The stored form: one signed byte per value. A vector whose plain byte form the older reading
// rule would take for floats (1536 values or more, a multiple of 4) gets a marker first: four
// bytes that read as a NaN float (no float blob ever holds one) and the dimension (u32 LE).
EmbeddingBlob encode_embedding_blob(std::span<const float> vector);

// Reads every form the program writes: the marked one-byte form; then, by length alone, four-byte
// little-endian floats for 1536+ bytes in a multiple of 4 (unless they read as non-finite or
// absurdly large values, which only a one-byte vector does); else one byte per value ÷ 127.
EmbeddingVector decode_embedding_blob(std::span<const std::uint8_t> blob);

}  // namespace tavrelo::embeddings
