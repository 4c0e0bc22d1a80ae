#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "lan_transfer/crypto/payload_cipher.h"
#include "utils/result.h"

// Secure-send files: one secret sealed under a passphrase both people know, to be carried from one
// user to another. The layout is read by other installations and never changes: the header line
// "TAVRELO-SECURE-SEND-V1\n", then the payload cipher's nonce, ciphertext and tag over the compact
// JSON of the payload, under the SHA-256 of the passphrase.
namespace tavrelo::mfa {

inline constexpr std::string_view kSecureSendHeader = "TAVRELO-SECURE-SEND-V1\n";
inline constexpr std::string_view kSecureSendEmptyPassphrase = "Secure Send passphrase must not be empty";
inline constexpr std::string_view kSecureSendWriteFailed = "Failed to write Secure Send file: ";
inline constexpr std::string_view kSecureSendReadFailed = "Failed to read Secure Send file: ";
inline constexpr std::string_view kSecureSendInvalidHeader = "Invalid Secure Send file header";
inline constexpr std::string_view kSecureSendInvalidPayload = "Invalid Secure Send payload: ";

// The expiration date is the sender's number, carried unchanged and never compared with a clock.
struct SecureSendPayload {
  std::string secret;
  std::int64_t expiration_date = 0;

  bool operator==(const SecureSendPayload&) const = default;
};

// The file's bytes. `nonce` is for known-answer tests only; without it a fresh one is drawn.
Result<lan_transfer::Bytes> seal_secure_send(
    const SecureSendPayload& payload, std::string_view passphrase,
    const std::optional<lan_transfer::PayloadNonce>& nonce = std::nullopt);

// Checks the passphrase, the header, the seal and the payload, in this order.
Result<SecureSendPayload> open_secure_send(std::span<const std::uint8_t> file, std::string_view passphrase);

// Seals and writes the file (mode 0600, through a temporary file renamed over `path`).
Status create_secure_send_file(const std::filesystem::path& path, const SecureSendPayload& payload,
                               std::string_view passphrase);

// Reads the file first, so a missing file is reported even with an empty passphrase.
Result<SecureSendPayload> open_secure_send_file(const std::filesystem::path& path,
                                                std::string_view passphrase);

}  // namespace tavrelo::mfa
