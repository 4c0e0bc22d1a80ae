#include "mfa/secure_send/secure_send.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <tuple>
#include <utility>

#include "mfa/lock/pin_derivation.h"
#include "platform/local/private_file.h"
#include "utils/json_reader.h"
#include "utils/json_record.h"
#include "utils/json_writer.h"
#include "utils/path_safety.h"
#include "utils/random.h"
#include "utils/sha256.h"

namespace tavrelo::json {

template <>
struct RecordTraits<mfa::SecureSendPayload> {
  using R = mfa::SecureSendPayload;
  static constexpr std::string_view name = "SecureSendPayload";
  static auto fields() {
    return std::make_tuple(field("secret", &R::secret), field("expiration_date", &R::expiration_date));
  }
};

}  // namespace tavrelo::json

namespace tavrelo::mfa {

namespace {

using lan_transfer::Bytes;
using Span = std::span<const std::uint8_t>;

// Larger numbers cannot be seconds of any date the program will see: they are milliseconds.
constexpr std::int64_t kLargestSecondsDate = 100'000'000'000;

// Wipes the key when it goes out of scope.
struct PassphraseKey {
  PassphraseKey() = default;
  ~PassphraseKey() { OPENSSL_cleanse(key.data(), key.size()); }
  PassphraseKey(const PassphraseKey&) = delete;
  PassphraseKey& operator=(const PassphraseKey&) = delete;
  lan_transfer::PayloadKey key{};
};

// Files of the first layout: the passphrase's digest as it is, no salt and no stretching.
void derive_unsalted(std::string_view passphrase, PassphraseKey& out) {
  Sha256::Digest digest = Sha256().update(passphrase).finish();
  std::copy(digest.begin(), digest.end(), out.key.begin());
  OPENSSL_cleanse(digest.data(), digest.size());
}

void derive_salted(std::string_view passphrase, Span salt, PassphraseKey& out) {
  PinVerifier derived = pbkdf2_hmac_sha256(passphrase, salt);
  std::copy(derived.begin(), derived.end(), out.key.begin());
  OPENSSL_cleanse(derived.data(), derived.size());
}

// Wipes a text that held the secret.
struct WipedText {
  ~WipedText() { OPENSSL_cleanse(text.data(), text.size()); }
  std::string text;
};

std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

bool begins_with(Span file, std::string_view header) {
  const auto bytes = bytes_of(header);
  return file.size() >= bytes.size() && std::equal(bytes.begin(), bytes.end(), file.begin());
}

// The key for the file's layout and the sealed bytes after the header (and salt).
Result<Span> derive_for_file(Span file, std::string_view passphrase, PassphraseKey& key) {
  if (begins_with(file, kSecureSendHeader)) {
    derive_unsalted(passphrase, key);
    return file.subspan(kSecureSendHeader.size());
  }
  if (!begins_with(file, kSecureSendSaltedHeader)) return Error(std::string(kSecureSendInvalidHeader));
  const Span rest = file.subspan(kSecureSendSaltedHeader.size());
  if (rest.size() < kSecureSendSaltBytes) return Error(std::string(lan_transfer::kPayloadTooShort));
  derive_salted(passphrase, rest.first(kSecureSendSaltBytes), key);
  return rest.subspan(kSecureSendSaltBytes);
}

}  // namespace

bool secure_send_expired(const SecureSendPayload& payload, Clock::WallTime now) {
  const std::int64_t date = payload.expiration_date;
  if (date <= 0) return false;
  const std::int64_t now_ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  if (date > kLargestSecondsDate) return now_ms >= date;
  return now_ms / 1000 >= date;
}

Result<Bytes> seal_secure_send(const SecureSendPayload& payload, std::string_view passphrase,
                               const std::optional<lan_transfer::PayloadNonce>& nonce,
                               const std::optional<SecureSendSalt>& salt) {
  if (passphrase.empty()) return Error(std::string(kSecureSendEmptyPassphrase));
  SecureSendSalt file_salt{};
  if (salt) {
    file_salt = *salt;
  } else {
    fill_secure_random(file_salt);
  }
  const WipedText json{json::to_text(json::write_value(payload))};
  PassphraseKey key;
  derive_salted(passphrase, file_salt, key);
  TAVRELO_ASSIGN_OR_RETURN(
      Bytes sealed, nonce ? lan_transfer::encrypt_lan_payload_with_nonce(key.key, *nonce, bytes_of(json.text))
                          : lan_transfer::encrypt_lan_payload(key.key, json.text));
  Bytes file(kSecureSendSaltedHeader.begin(), kSecureSendSaltedHeader.end());
  file.insert(file.end(), file_salt.begin(), file_salt.end());
  file.insert(file.end(), sealed.begin(), sealed.end());
  return file;
}

Result<SecureSendPayload> open_secure_send(Span file, std::string_view passphrase) {
  if (passphrase.empty()) return Error(std::string(kSecureSendEmptyPassphrase));
  PassphraseKey key;
  TAVRELO_ASSIGN_OR_RETURN(const Span sealed, derive_for_file(file, passphrase, key));
  TAVRELO_ASSIGN_OR_RETURN(Bytes plaintext, lan_transfer::decrypt_lan_payload(key.key, sealed));
  const WipedText json{std::string(plaintext.begin(), plaintext.end())};
  OPENSSL_cleanse(plaintext.data(), plaintext.size());
  auto payload = json::read_text<SecureSendPayload>(json.text);
  if (!payload) return Error(std::string(kSecureSendInvalidPayload) + payload.error_text());
  return payload;
}

Status create_secure_send_file(const std::filesystem::path& path, const SecureSendPayload& payload,
                               std::string_view passphrase, const std::filesystem::path& data_folder) {
  if (passphrase.empty()) return Error(std::string(kSecureSendEmptyPassphrase));
  if (data_folder.empty()) return Error(std::string(kSecureSendWriteFailed) + "the data folder is not known");
  if (lies_within(data_folder, path, /*allow_root=*/true))
    return Error(std::string(kSecureSendInsideDataFolder));
  TAVRELO_ASSIGN_OR_RETURN(const Bytes file, seal_secure_send(payload, passphrase));
  if (auto written = platform::local::write_private_file_system_text(path, file); !written)
    return Error(std::string(kSecureSendWriteFailed) + written.error_text());
  return {};
}

Result<SecureSendPayload> open_secure_send_file(const std::filesystem::path& path,
                                                std::string_view passphrase, Clock::WallTime now) {
  auto file = platform::local::read_whole_file(path);
  if (!file) return Error(std::string(kSecureSendReadFailed) + file.error_text());
  TAVRELO_ASSIGN_OR_RETURN(SecureSendPayload payload, open_secure_send(*file, passphrase));
  if (secure_send_expired(payload, now)) {
    OPENSSL_cleanse(payload.secret.data(), payload.secret.size());
    return Error(std::string(kSecureSendExpired));
  }
  return payload;
}

}  // namespace tavrelo::mfa
