#include "lan_transfer/crypto/identity_store.h"

#include <openssl/crypto.h>

#include "database/preference_store.h"
#include "utils/hex.h"
#include "utils/random.h"

namespace tavrelo::lan_transfer {

namespace {

int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Result<LocalLanIdentity> publish(const X25519Key& secret) {
  TAVRELO_ASSIGN_OR_RETURN(LocalLanIdentity identity, LocalLanIdentity::from_secret(secret));
  lan_identity_slot().store(identity);
  return identity;
}

struct CleansedSecret {
  X25519Key bytes{};
  ~CleansedSecret() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

}  // namespace

Result<X25519Key> decode_secret_hex(std::string_view text) {
  if (text.size() % 2 != 0) return Error("Odd number of digits");
  for (std::size_t i = 0; i < text.size(); ++i)
    if (hex_digit_value(text[i]) < 0)
      return Error("Invalid character '" + std::string(1, text[i]) + "' at position " + std::to_string(i));
  X25519Key secret{};
  if (text.size() != secret.size() * 2)
    return Error("Invalid secret length: expected 32 bytes, found " + std::to_string(text.size() / 2));
  for (std::size_t i = 0; i < secret.size(); ++i)
    secret[i] =
        static_cast<std::uint8_t>(hex_digit_value(text[2 * i]) << 4 | hex_digit_value(text[2 * i + 1]));
  return secret;
}

Result<std::string> load_or_create_lan_identity() {
  TAVRELO_ASSIGN_OR_RETURN(database::PreferenceValue stored, database::read_preference(kLanSecretPreference));
  CleansedSecret secret;
  if (stored) {
    auto decoded = decode_secret_hex(*stored);
    OPENSSL_cleanse(stored->data(), stored->size());
    if (!decoded) return decoded.error();
    secret.bytes = *decoded;
  } else {
    fill_secure_random(secret.bytes);
    std::string hex = to_hex(secret.bytes);
    Status written = database::write_preference(kLanSecretPreference, hex);
    OPENSSL_cleanse(hex.data(), hex.size());
    if (!written) return written.error();
  }
  TAVRELO_ASSIGN_OR_RETURN(LocalLanIdentity identity, publish(secret.bytes));
  return encode_public_key_base64(identity);
}

Result<bool> load_stored_lan_identity() {
  TAVRELO_ASSIGN_OR_RETURN(database::PreferenceValue stored, database::read_preference(kLanSecretPreference));
  if (!stored) return false;
  auto decoded = decode_secret_hex(*stored);
  OPENSSL_cleanse(stored->data(), stored->size());
  if (!decoded) return decoded.error();
  CleansedSecret secret{*decoded};
  TAVRELO_TRY(publish(secret.bytes));
  return true;
}

}  // namespace tavrelo::lan_transfer
