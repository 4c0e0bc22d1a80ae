#pragma once

#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <type_traits>

#include "lan_transfer/crypto/payload_cipher.h"
#include "lan_transfer/crypto/x25519.h"
#include "utils/result.h"

// The device's long-lived X25519 identity: its secret, its public key and the text form of the
// public key by which peers know it (standard padded base64, 44 characters).
namespace tavrelo::lan_transfer {

inline constexpr std::string_view kLocalCryptoNotInitialized = "Local crypto not initialized";
inline constexpr std::string_view kInvalidPublicKeyLength = "Invalid public key length";
inline constexpr std::string_view kInvalidBase64Prefix = "Invalid base64: ";

class LocalLanIdentity {
 public:
  static Result<LocalLanIdentity> from_secret(const X25519Key& secret);

  LocalLanIdentity(const LocalLanIdentity&) = default;
  LocalLanIdentity& operator=(const LocalLanIdentity&) = default;
  ~LocalLanIdentity();

  const X25519Key& secret() const { return secret_; }
  const X25519Key& public_key() const { return public_key_; }

 private:
  LocalLanIdentity(const X25519Key& secret, const X25519Key& public_key)
      : secret_(secret), public_key_(public_key) {}

  X25519Key secret_;
  X25519Key public_key_;
};

std::string encode_public_key_base64(const LocalLanIdentity& identity);

// What two people compare, reading it off both devices' screens, before they pair them: the first
// 64 bits of the SHA-256 of the 32 key bytes, as four groups of four lower-case hexadecimal digits
// ("3f2a 9c01 …"). None for a text that is not the base64 of 32 bytes.
std::optional<std::string> public_key_fingerprint(std::string_view public_key_text);

// The key both devices of a pair compute: X25519 of this identity's secret and the peer's
// public key text. Fails with "Invalid base64: …", "Invalid public key length" or "Invalid peer
// public key".
Result<PayloadKey> derive_peer_shared_key(const LocalLanIdentity& identity, std::string_view peer_public_key);

// The process-wide identity, empty until discovery first loads it; readers keep the read lock
// while they use it.
class LanIdentitySlot {
 public:
  void store(const LocalLanIdentity& identity);
  bool filled() const;

  // Runs `work(const LocalLanIdentity&)` under the read lock; "Local crypto not initialized" while
  // the slot is empty. `work` returns a Result.
  template <typename Work>
  auto with_identity(Work&& work) const -> std::invoke_result_t<Work, const LocalLanIdentity&> {
    using Outcome = std::invoke_result_t<Work, const LocalLanIdentity&>;
    std::shared_lock lock(mutex_);
    if (!identity_) return Outcome(Error(std::string(kLocalCryptoNotInitialized)));
    return work(*identity_);
  }

  // Back to the empty start state; tests run many identities in one process.
  void clear();

 private:
  mutable std::shared_mutex mutex_;
  std::optional<LocalLanIdentity> identity_;
};

LanIdentitySlot& lan_identity_slot();

}  // namespace tavrelo::lan_transfer
