#include "activity/store/activity_key.h"

#include <openssl/crypto.h>

#include <fstream>
#include <iterator>
#include <string>

#include "utils/hex.h"
#include "utils/log.h"
#include "utils/random.h"

namespace tavrelo::activity {
namespace {

constexpr const char* credential_target = "TavreloActivityKey";
constexpr const char* credential_user = "TavreloApp";
constexpr const char* key_file_name = "activity.key";
constexpr const char* log_target = "tavrelo_lib::activity::db";
constexpr std::size_t key_size = 32;

std::optional<std::vector<std::uint8_t>> read_file_bytes(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) return std::nullopt;
  return bytes;
}

// Hands the key to the credential store; the copy made for it is wiped after.
bool store_key(platform::CredentialStore& credentials, const ActivityKey& key) {
  platform::Credential credential{credential_target, credential_user, key.bytes()};
  const bool stored = credentials.write(credential).ok();
  OPENSSL_cleanse(credential.secret.data(), credential.secret.size());
  return stored;
}

}  // namespace

ActivityKey::~ActivityKey() {
  OPENSSL_cleanse(bytes_.data(), bytes_.size());
}

CipherKey ActivityKey::cipher_key() const {
  if (bytes_.size() == key_size) return CipherKey::raw(bytes_);
  std::string literal = "x'" + to_hex(bytes_) + "'";
  CipherKey key =
      CipherKey::passphrase({reinterpret_cast<const std::uint8_t*>(literal.data()), literal.size()});
  OPENSSL_cleanse(literal.data(), literal.size());
  return key;
}

ActivityKeyStore::ActivityKeyStore(platform::CredentialStore& credentials,
                                   std::filesystem::path activity_folder)
    : credentials_(credentials), activity_folder_(std::move(activity_folder)) {}

std::filesystem::path ActivityKeyStore::key_file() const {
  return activity_folder_ / key_file_name;
}

Result<ActivityKey> ActivityKeyStore::read() {
  if (auto stored = credentials_.read(credential_target); stored.ok() && stored->has_value()) {
    return ActivityKey(std::move((*stored)->secret));
  }
  auto from_file = read_file_bytes(key_file());
  if (!from_file) return Error("ACTIVITY_KEY_MISSING");
  ActivityKey key(std::move(*from_file));
  // The file held the key in the clear: once the store keeps it, the file goes.
  if (store_key(credentials_, key)) {
    std::error_code ignored;
    std::filesystem::remove(key_file(), ignored);
    log::info(log_target, "Moved the activity key from its file into the credential store");
  }
  return key;
}

ActivityKeyState ActivityKeyStore::ensure(bool consent_granted) {
  if (consent_granted && !read().ok()) {
    std::vector<std::uint8_t> bytes(key_size);
    fill_secure_random(bytes);
    if (!store_key(credentials_, ActivityKey(std::move(bytes)))) {
      log::error(log_target, "Failed to generate and save activity encryption key: FAILED_TO_SAVE_KEY");
    }
  }
  auto key = read();
  return {consent_granted, key.ok() && !key->bytes().empty()};
}

}  // namespace tavrelo::activity
