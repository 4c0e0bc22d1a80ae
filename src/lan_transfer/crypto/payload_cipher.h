#pragma once

// Room src/lan_transfer: sync between the user's devices on the local network.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "utils/result.h"

// Sealing and opening payloads with ChaCha20-Poly1305 (RFC 8439) under a 32-byte key. A sealed
// payload is the 12-byte nonce, the ciphertext (as long as the plaintext) and the 16-byte tag;
// the associated data is empty. Sync envelopes use it with a key agreed between two devices,
// other features with a key of their own.
namespace tavrelo::lan_transfer {

inline constexpr std::size_t kPayloadKeyBytes = 32;
inline constexpr std::size_t kPayloadNonceBytes = 12;
inline constexpr std::size_t kPayloadTagBytes = 16;
inline constexpr std::size_t kSealOverheadBytes = kPayloadNonceBytes + kPayloadTagBytes;

using PayloadKey = std::array<std::uint8_t, kPayloadKeyBytes>;
using PayloadNonce = std::array<std::uint8_t, kPayloadNonceBytes>;
using Bytes = std::vector<std::uint8_t>;

inline constexpr std::string_view kPayloadTooShort = "Payload too short";
inline constexpr std::string_view kEncryptionFailedPrefix = "Encryption failed: ";
inline constexpr std::string_view kDecryptionFailedPrefix = "Decryption/Authentication failed: ";

// Every call draws a fresh random nonce. Fails with "Encryption failed: " and the reason.
Result<Bytes> encrypt_lan_payload(const PayloadKey& key, std::span<const std::uint8_t> plaintext);
Result<Bytes> encrypt_lan_payload(const PayloadKey& key, std::string_view plaintext);

// The same seal under a nonce the caller gives, for known-answer tests of file formats built on
// it. A nonce must never be used twice under one key.
Result<Bytes> encrypt_lan_payload_with_nonce(const PayloadKey& key, const PayloadNonce& nonce,
                                             std::span<const std::uint8_t> plaintext);

// "Payload too short" below 12 bytes; "Decryption/Authentication failed: " and the reason for a
// missing or wrong tag. Nothing of an unauthenticated plaintext is returned.
Result<Bytes> decrypt_lan_payload(const PayloadKey& key, std::span<const std::uint8_t> sealed);

}  // namespace tavrelo::lan_transfer
