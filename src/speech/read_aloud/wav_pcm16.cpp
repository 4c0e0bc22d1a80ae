#include "speech/read_aloud/wav_pcm16.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

namespace tavrelo::speech {

namespace {

constexpr std::size_t kHeaderBytes = 44;

void put_text(std::vector<std::uint8_t>& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

template <typename T>
void put_le(std::vector<std::uint8_t>& out, T value) {
  for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint32_t read_u32_le(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
  return value;
}

bool has_text(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view text) {
  return at + text.size() <= bytes.size() && std::memcmp(bytes.data() + at, text.data(), text.size()) == 0;
}

}  // namespace

std::vector<std::uint8_t> write_pcm16_wav(std::span<const std::int16_t> samples, std::uint32_t sample_rate) {
  const auto data_bytes = static_cast<std::uint32_t>(2 * samples.size());
  std::vector<std::uint8_t> wav;
  wav.reserve(kHeaderBytes + 2 * samples.size());
  put_text(wav, "RIFF");
  put_le<std::uint32_t>(wav, 36 + data_bytes);
  put_text(wav, "WAVE");
  put_text(wav, "fmt ");
  put_le<std::uint32_t>(wav, 16);
  put_le<std::uint16_t>(wav, 1);  // PCM
  put_le<std::uint16_t>(wav, 1);  // mono
  put_le<std::uint32_t>(wav, sample_rate);
  put_le<std::uint32_t>(wav, sample_rate * 2);
  put_le<std::uint16_t>(wav, 2);
  put_le<std::uint16_t>(wav, 16);
  put_text(wav, "data");
  put_le<std::uint32_t>(wav, data_bytes);
  if constexpr (std::endian::native == std::endian::little) {
    const std::size_t at = wav.size();
    wav.resize(at + 2 * samples.size());
    std::memcpy(wav.data() + at, samples.data(), 2 * samples.size());
  } else {
    for (const std::int16_t sample : samples) put_le(wav, static_cast<std::uint16_t>(sample));
  }
  return wav;
}

std::optional<std::uint64_t> wav_data_duration_ms(std::span<const std::uint8_t> wav,
                                                  std::uint32_t sample_rate) {
  if (wav.size() <= 43 || !has_text(wav, 0, "RIFF") || !has_text(wav, 8, "WAVE") ||
      !has_text(wav, 12, "fmt "))
    return std::nullopt;
  std::size_t at = 12;
  while (at + 8 <= wav.size()) {
    const std::uint32_t size = read_u32_le(wav, at + 4);
    if (has_text(wav, at, "data")) {
      if (sample_rate == 0) return 0;
      const std::size_t present = std::min<std::size_t>(size, wav.size() - (at + 8));
      const double seconds = static_cast<double>(present) / 2.0 / sample_rate;
      return static_cast<std::uint64_t>(std::trunc(seconds * 1000.0));
    }
    at += 8 + static_cast<std::size_t>(size);
  }
  return std::nullopt;
}

}  // namespace tavrelo::speech
