#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "lan_transfer/crypto/payload_cipher.h"
#include "utils/clock.h"
#include "utils/result.h"

// Secure-send files: one secret sealed under a passphrase both people know, to be carried from one
// user to another. A file is a 23-byte header line, then the payload cipher's nonce, ciphertext and
// tag over the compact JSON of the payload. Files are written as "TAVRELO-SECURE-SEND-V2\n" with a
// 16-byte random salt after the header and the key stretched from the passphrase with the PIN's
// PBKDF2; files of other installations that start "TAVRELO-SECURE-SEND-V1\n" (key: the plain
// SHA-256 of the passphrase, no salt) are still opened.
namespace tavrelo::mfa {

inline constexpr std::string_view kSecureSendHeader = "TAVRELO-SECURE-SEND-V1\n";
inline constexpr std::string_view kSecureSendSaltedHeader = "TAVRELO-SECURE-SEND-V2\n";
inline constexpr std::size_t kSecureSendSaltBytes = 16;
inline constexpr std::string_view kSecureSendEmptyPassphrase = "Secure Send passphrase must not be empty";
inline constexpr std::string_view kSecureSendWriteFailed = "Failed to write Secure Send file: ";
inline constexpr std::string_view kSecureSendReadFailed = "Failed to read Secure Send file: ";
inline constexpr std::string_view kSecureSendInvalidHeader = "Invalid Secure Send file header";
inline constexpr std::string_view kSecureSendInvalidPayload = "Invalid Secure Send payload: ";
inline constexpr std::string_view kSecureSendExpired = "Secure Send file has expired";
inline constexpr std::string_view kSecureSendInsideDataFolder =
    "Secure Send files cannot be written inside the data folder";

using SecureSendSalt = std::array<std::uint8_t, kSecureSendSaltBytes>;

// The expiration date is the sender's: a Unix time in seconds, or in milliseconds when the number is
// too large to be seconds (from the year 5138 on); zero or less sets none.
struct SecureSendPayload {
  std::string secret;
  std::int64_t expiration_date = 0;

  bool operator==(const SecureSendPayload&) const = default;
};

// Whether the payload's expiration date has come at `now`.
bool secure_send_expired(const SecureSendPayload& payload, Clock::WallTime now);

// The salted file's bytes. `nonce` and `salt` are for known-answer tests only; without them fresh
// ones are drawn.
Result<lan_transfer::Bytes> seal_secure_send(
    const SecureSendPayload& payload, std::string_view passphrase,
    const std::optional<lan_transfer::PayloadNonce>& nonce = std::nullopt,
    const std::optional<SecureSendSalt>& salt = std::nullopt);

// Checks the passphrase, the header, the seal and the payload, in this order; either header is
// read. The expiration date is not looked at here.
Result<SecureSendPayload> open_secure_send(std::span<const std::uint8_t> file, std::string_view passphrase);

// Seals and writes the file (mode 0600, through a temporary file renamed over `path`). A path that
// lies inside `data_folder` (compared by path components after resolving both) is refused before
// anything is derived or written, so no secure-send file can replace the program's own data.
Status create_secure_send_file(const std::filesystem::path& path, const SecureSendPayload& payload,
                               std::string_view passphrase, const std::filesystem::path& data_folder);

// Reads the file first, so a missing file is reported even with an empty passphrase; a payload whose
// expiration date has come at `now` fails with kSecureSendExpired.
Result<SecureSendPayload> open_secure_send_file(const std::filesystem::path& path,
                                                std::string_view passphrase, Clock::WallTime now);

}  // namespace tavrelo::mfa
