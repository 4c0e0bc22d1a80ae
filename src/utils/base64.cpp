#include "utils/base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>

namespace tavrelo {

namespace {

constexpr int kNotInAlphabet = -1;

int standard_symbol_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return kNotInAlphabet;
}

std::string symbol_error(std::string_view kind, char symbol, std::size_t offset) {
  return std::string(kind) + " " + std::to_string(static_cast<unsigned char>(symbol)) + ", offset " +
         std::to_string(offset) + ".";
}

// Checks that `text` is canonical padded base64 before OpenSSL decodes it (OpenSSL skips white
// space and ignores unused bits, which would let two texts mean the same bytes).
Status check_canonical(std::string_view text) {
  const std::size_t padding_start = std::min(text.find('='), text.size());
  for (std::size_t i = 0; i < padding_start; ++i) {
    if (standard_symbol_value(text[i]) == kNotInAlphabet)
      return Error(symbol_error("Invalid symbol", text[i], i));
  }
  for (std::size_t i = padding_start; i < text.size(); ++i) {
    if (text[i] != '=') return Error(symbol_error("Invalid symbol", text[i], i));
  }
  const std::size_t symbols = padding_start;
  const std::size_t padding = text.size() - padding_start;
  if (symbols % 4 == 1) return Error("Invalid input length.");
  if (padding != (4 - symbols % 4) % 4) {
    // Padding inside a group that is already full is a stray symbol, not short padding.
    if (symbols % 4 == 0 && padding > 0) return Error(symbol_error("Invalid symbol", '=', padding_start));
    return Error("Invalid padding");
  }
  if (symbols % 4 != 0) {
    const int unused_bits_mask = symbols % 4 == 2 ? 0x0f : 0x03;
    const char last = text[symbols - 1];
    if (standard_symbol_value(last) & unused_bits_mask)
      return Error(symbol_error("Invalid last symbol", last, symbols - 1));
  }
  return {};
}

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  // EVP_EncodeBlock takes an int length: encode in whole groups of three bytes.
  constexpr std::size_t kChunk = 3 * 1024 * 1024;
  std::string buffer(std::min(kChunk, bytes.size()) / 3 * 4 + 5, '\0');
  for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
    const auto piece = bytes.subspan(at, std::min(kChunk, bytes.size() - at));
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(buffer.data()), piece.data(),
                                        static_cast<int>(piece.size()));
    text.append(buffer.data(), static_cast<std::size_t>(written));
  }
  return text;
}

std::string base64_encode(std::string_view bytes) {
  return base64_encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

Result<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
  TAVRELO_TRY(check_canonical(text));
  const std::size_t padding = text.size() - std::min(text.find('='), text.size());
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  constexpr std::size_t kChunk = 4 * 1024 * 1024;
  std::vector<std::uint8_t> buffer(std::min(kChunk, text.size()) / 4 * 3 + 3);
  for (std::size_t at = 0; at < text.size(); at += kChunk) {
    const auto piece = text.substr(at, kChunk);
    const int written = EVP_DecodeBlock(buffer.data(), reinterpret_cast<const unsigned char*>(piece.data()),
                                        static_cast<int>(piece.size()));
    if (written < 0) return Error("Invalid input length.");
    bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + written);
  }
  // OpenSSL writes a zero byte for each padding symbol.
  bytes.resize(bytes.size() - padding);
  return bytes;
}

std::string base64url_encode(std::span<const std::uint8_t> bytes) {
  std::string text = base64_encode(bytes);
  text.erase(text.find_last_not_of('=') + 1);
  std::replace(text.begin(), text.end(), '+', '-');
  std::replace(text.begin(), text.end(), '/', '_');
  return text;
}

Result<std::vector<std::uint8_t>> base64url_decode(std::string_view text) {
  std::string standard(text);
  for (std::size_t i = 0; i < standard.size(); ++i) {
    char& c = standard[i];
    if (c == '+' || c == '/') return Error(symbol_error("Invalid symbol", c, i));
    if (c == '-') c = '+';
    if (c == '_') c = '/';
  }
  if (standard.find('=') == std::string::npos) standard.append((4 - standard.size() % 4) % 4, '=');
  return base64_decode(standard);
}

}  // namespace tavrelo
