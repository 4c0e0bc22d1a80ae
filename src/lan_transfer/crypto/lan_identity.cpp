#include "lan_transfer/crypto/lan_identity.h"

#include <openssl/crypto.h>

#include <mutex>

#include "utils/base64.h"
#include "utils/hex.h"
#include "utils/sha256.h"

namespace tavrelo::lan_transfer {

Result<LocalLanIdentity> LocalLanIdentity::from_secret(const X25519Key& secret) {
  TAVRELO_ASSIGN_OR_RETURN(X25519Key public_key, x25519_public_key(secret));
  return LocalLanIdentity(secret, public_key);
}

LocalLanIdentity::~LocalLanIdentity() {
  OPENSSL_cleanse(secret_.data(), secret_.size());
}

std::string encode_public_key_base64(const LocalLanIdentity& identity) {
  return base64_encode(identity.public_key());
}

std::optional<std::string> public_key_fingerprint(std::string_view public_key_text) {
  auto decoded = base64_decode(public_key_text);
  if (!decoded || decoded->size() != X25519Key{}.size()) return std::nullopt;
  const Sha256::Digest digest = Sha256().update(std::span<const std::uint8_t>(*decoded)).finish();
  const std::string digits = to_hex(std::span(digest).first(8));
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); i += 4) grouped += (i == 0 ? "" : " ") + digits.substr(i, 4);
  return grouped;
}

Result<PayloadKey> derive_peer_shared_key(const LocalLanIdentity& identity,
                                          std::string_view peer_public_key) {
  auto decoded = base64_decode(peer_public_key);
  if (!decoded) return Error(std::string(kInvalidBase64Prefix) + decoded.error_text());
  X25519Key peer{};
  if (decoded->size() != peer.size()) return Error(std::string(kInvalidPublicKeyLength));
  std::copy(decoded->begin(), decoded->end(), peer.begin());
  return x25519_agree(identity.secret(), peer);
}

void LanIdentitySlot::store(const LocalLanIdentity& identity) {
  std::unique_lock lock(mutex_);
  identity_ = identity;
}

bool LanIdentitySlot::filled() const {
  std::shared_lock lock(mutex_);
  return identity_.has_value();
}

void LanIdentitySlot::clear() {
  std::unique_lock lock(mutex_);
  identity_.reset();
}

LanIdentitySlot& lan_identity_slot() {
  static LanIdentitySlot slot;
  return slot;
}

}  // namespace tavrelo::lan_transfer
