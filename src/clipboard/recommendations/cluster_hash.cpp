#include "clipboard/recommendations/cluster_hash.h"

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "database/preference_store.h"
#include "utils/hex.h"
#include "utils/random.h"
#include "utils/sha256.h"

namespace tavrelo::clipboard::recommendations {

std::string plain_cluster_hash(std::string_view representative) {
  return sha256_hex(representative);
}

std::string keyed_cluster_hash(std::string_view key, std::string_view representative) {
  std::array<std::uint8_t, 32> digest{};
  std::size_t written = 0;
  if (!EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, key.data(), key.size(),
                 reinterpret_cast<const unsigned char*>(representative.data()), representative.size(),
                 digest.data(), digest.size(), &written) ||
      written != digest.size()) {
    // Without HMAC-SHA-256 the crypto library is unusable for the rest of the program too.
    std::fputs("HMAC-SHA-256 is not available from the crypto library\n", stderr);
    std::abort();
  }
  return to_hex(digest);
}

Result<std::string> load_or_create_cluster_hash_key(database::Connection& connection) {
  TAVRELO_ASSIGN_OR_RETURN(database::PreferenceValue stored,
                           database::read_preference(connection, kClusterHashKeyPreference));
  if (stored && !stored->empty()) return std::move(*stored);
  std::array<std::uint8_t, 32> bytes{};
  fill_secure_random(bytes);
  std::string key = to_hex(bytes);
  TAVRELO_TRY(database::write_preference(connection, kClusterHashKeyPreference, key));
  return key;
}

}  // namespace tavrelo::clipboard::recommendations
