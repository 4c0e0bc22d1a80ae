#include "embeddings/vector_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace tavrelo::embeddings {

namespace {

// 'T' 'Q' 0xC8 0x7F: as a little-endian float, a quiet NaN.
constexpr std::array<std::uint8_t, 4> kQuantisedMarker{0x54, 0x51, 0xC8, 0x7F};
constexpr std::size_t kMarkedHeaderSize = 8;
constexpr std::size_t kFloatBlobMinimum = 1536;
// Model outputs stay far below this; floats read from one-byte data almost never do.
constexpr float kPlausibleFloatBound = 1.0e4f;

bool legacy_rule_reads_floats(std::size_t length) { return length >= kFloatBlobMinimum && length % 4 == 0; }

std::uint32_t read_u32_le(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

EmbeddingVector bytes_as_quantised(std::span<const std::uint8_t> bytes) {
  EmbeddingVector values(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i)
    values[i] = static_cast<float>(static_cast<std::int8_t>(bytes[i])) / 127.0f;
  return values;
}

EmbeddingVector bytes_as_floats(std::span<const std::uint8_t> bytes) {
  EmbeddingVector values(bytes.size() / 4);
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = std::bit_cast<float>(read_u32_le(bytes.data() + 4 * i));
  return values;
}

bool is_marked(std::span<const std::uint8_t> blob) {
  return blob.size() >= kMarkedHeaderSize && std::equal(kQuantisedMarker.begin(), kQuantisedMarker.end(), blob.begin()) &&
         read_u32_le(blob.data() + 4) == blob.size() - kMarkedHeaderSize;
}

bool plausible_floats(const EmbeddingVector& values) {
  return std::all_of(values.begin(), values.end(),
                     [](float v) { return std::isfinite(v) && std::fabs(v) <= kPlausibleFloatBound; });
}

}  // namespace

std::int8_t quantize_value(float value) {
  if (std::isnan(value)) return 0;
  const float scaled = std::min(std::max(value * 127.0f, -127.0f), 127.0f);
  return static_cast<std::int8_t>(scaled);
}

EmbeddingBlob encode_embedding_blob(std::span<const float> vector) {
  const std::size_t header = legacy_rule_reads_floats(vector.size()) ? kMarkedHeaderSize : 0;
  EmbeddingBlob blob(header + vector.size());
  if (header != 0) {
    std::copy(kQuantisedMarker.begin(), kQuantisedMarker.end(), blob.begin());
    const auto dimension = static_cast<std::uint32_t>(vector.size());
    for (std::size_t i = 0; i < 4; ++i) blob[4 + i] = static_cast<std::uint8_t>(dimension >> (8 * i));
  }
  for (std::size_t i = 0; i < vector.size(); ++i) blob[header + i] = static_cast<std::uint8_t>(quantize_value(vector[i]));
  return blob;
}

EmbeddingVector decode_embedding_blob(std::span<const std::uint8_t> blob) {
  if (is_marked(blob)) return bytes_as_quantised(blob.subspan(kMarkedHeaderSize));
  if (legacy_rule_reads_floats(blob.size())) {
    auto floats = bytes_as_floats(blob);
    if (plausible_floats(floats)) return floats;
  }
  return bytes_as_quantised(blob);
}

}  // namespace tavrelo::embeddings
