#include "mfa/codes/totp.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "mfa/vault_error.h"
#include "utils/clock.h"

namespace tavrelo::mfa {

namespace {

constexpr std::string_view kBase32Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

struct MacFree {
  void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
};
struct MacContextFree {
  void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};

// Fetched once: looking the algorithm up costs more than a whole code.
EVP_MAC* hmac_algorithm() {
  static const std::unique_ptr<EVP_MAC, MacFree> mac(EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_HMAC, nullptr));
  return mac.get();
}

using Sha1Digest = std::array<std::uint8_t, 20>;

// HMAC-SHA-1 of `message`; OpenSSL only fails here when memory runs out.
Sha1Digest hmac_sha1(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message) {
  // HMAC pads a short key with zero bytes, so an empty key is the key of one zero byte.
  static constexpr std::uint8_t kZeroKey = 0;
  std::unique_ptr<EVP_MAC_CTX, MacContextFree> context(EVP_MAC_CTX_new(hmac_algorithm()));
  char digest_name[] = "SHA1";
  const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest_name, 0),
                               OSSL_PARAM_construct_end()};
  Sha1Digest digest{};
  std::size_t length = 0;
  if (!context ||
      EVP_MAC_init(context.get(), key.empty() ? &kZeroKey : key.data(), key.empty() ? 1 : key.size(),
                   params) != 1 ||
      EVP_MAC_update(context.get(), message.data(), message.size()) != 1 ||
      EVP_MAC_final(context.get(), digest.data(), &length, digest.size()) != 1 || length != digest.size())
    std::abort();
  return digest;
}

std::string upper_cased(std::string_view text) {
  std::string upper;
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
      .toUpper(icu::Locale::getRoot())
      .toUTF8String(upper);
  return upper;
}

}  // namespace

Result<std::vector<std::uint8_t>> decode_base32_secret(std::string_view secret) {
  std::vector<std::uint8_t> bytes;
  std::uint32_t bits = 0;
  int held = 0;
  for (const char c : upper_cased(secret)) {
    if (c == ' ') continue;
    if (c == '=') break;
    const auto value = kBase32Alphabet.find(c);
    if (value == std::string_view::npos) return vault_error(kUnsupportedTotpSecret);
    bits = (bits << 5) | static_cast<std::uint32_t>(value);
    held += 5;
    if (held >= 8) {
      held -= 8;
      bytes.push_back(static_cast<std::uint8_t>(bits >> held));
      bits &= (1u << held) - 1;
    }
  }
  if (bytes.empty()) return vault_error(kUnsupportedTotpSecret);
  return bytes;
}

std::string hotp(std::span<const std::uint8_t> key, std::uint64_t counter) {
  std::array<std::uint8_t, 8> message{};
  for (int i = 7; i >= 0; --i, counter >>= 8) message[static_cast<std::size_t>(i)] = counter & 0xFF;
  const Sha1Digest h = hmac_sha1(key, message);
  const std::size_t offset = h[19] & 0x0F;
  const std::uint32_t value = (static_cast<std::uint32_t>(h[offset] & 0x7F) << 24) |
                              (static_cast<std::uint32_t>(h[offset + 1]) << 16) |
                              (static_cast<std::uint32_t>(h[offset + 2]) << 8) | h[offset + 3];
  std::string code = std::to_string(value % 1'000'000);
  return std::string(6 - code.size(), '0') + code;
}

Result<std::string> totp_code_at(std::string_view secret, std::int64_t unix_seconds) {
  TAVRELO_ASSIGN_OR_RETURN(const auto key, decode_base32_secret(secret));
  const auto counter =
      static_cast<std::uint64_t>(std::max<std::int64_t>(unix_seconds, 0) / kTotpPeriodSeconds);
  return hotp(key, counter);
}

Result<std::string> generate_totp_code(std::string_view secret) {
  return totp_code_at(secret, current_unix_seconds());
}

std::int64_t totp_remaining_seconds(std::int64_t unix_seconds) {
  return kTotpPeriodSeconds - std::max<std::int64_t>(unix_seconds, 0) % kTotpPeriodSeconds;
}

std::int64_t current_unix_seconds() {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(process_clock().now().time_since_epoch()).count();
  return std::max<std::int64_t>(seconds, 0);
}

}  // namespace tavrelo::mfa
