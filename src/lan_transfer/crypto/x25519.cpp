#include "lan_transfer/crypto/x25519.h"

#include <openssl/evp.h>

#include <memory>
#include <string>

namespace tavrelo::lan_transfer {

namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct KeyContextFree {
  void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, KeyContextFree>;

constexpr std::string_view kKeyAgreementFailed = "X25519 key agreement failed";

Key private_key(const X25519Key& secret) {
  return Key(EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, secret.data(), secret.size()));
}

bool all_zero(const X25519Key& bytes) {
  std::uint8_t any = 0;
  for (std::uint8_t byte : bytes) any |= byte;
  return any == 0;
}

}  // namespace

Result<X25519Key> x25519_public_key(const X25519Key& secret) {
  Key key = private_key(secret);
  X25519Key public_key{};
  std::size_t length = public_key.size();
  if (!key || EVP_PKEY_get_raw_public_key(key.get(), public_key.data(), &length) != 1 ||
      length != public_key.size())
    return Error(std::string(kKeyAgreementFailed));
  return public_key;
}

Result<X25519Key> x25519_agree(const X25519Key& secret, const X25519Key& peer_public_key) {
  Key own = private_key(secret);
  Key peer(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, peer_public_key.data(), peer_public_key.size()));
  if (!own || !peer) return Error(std::string(kKeyAgreementFailed));
  KeyContext context(EVP_PKEY_CTX_new(own.get(), nullptr));
  if (!context || EVP_PKEY_derive_init(context.get()) != 1) return Error(std::string(kKeyAgreementFailed));
  // OpenSSL refuses an all-zero result in the derive step itself; both ways end in one text.
  if (EVP_PKEY_derive_set_peer(context.get(), peer.get()) != 1)
    return Error(std::string(kInvalidPeerPublicKey));
  X25519Key shared{};
  std::size_t length = shared.size();
  if (EVP_PKEY_derive(context.get(), shared.data(), &length) != 1 || length != shared.size() ||
      all_zero(shared))
    return Error(std::string(kInvalidPeerPublicKey));
  return shared;
}

}  // namespace tavrelo::lan_transfer
