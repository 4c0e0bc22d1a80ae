#include "mfa/secure_send/secure_send.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <tuple>
#include <utility>

#include "platform/local/private_file.h"
#include "utils/json_reader.h"
#include "utils/json_record.h"
#include "utils/json_writer.h"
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

// The passphrase's digest is the key as it is: no salt and no stretching, since peers derive it
// the same way.
lan_transfer::PayloadKey key_of(std::string_view passphrase) {
  Sha256::Digest digest = Sha256().update(passphrase).finish();
  lan_transfer::PayloadKey key{};
  std::copy(digest.begin(), digest.end(), key.begin());
  OPENSSL_cleanse(digest.data(), digest.size());
  return key;
}

// Wipes the key when it goes out of scope.
struct PassphraseKey {
  explicit PassphraseKey(std::string_view passphrase) : key(key_of(passphrase)) {}
  ~PassphraseKey() { OPENSSL_cleanse(key.data(), key.size()); }
  PassphraseKey(const PassphraseKey&) = delete;
  PassphraseKey& operator=(const PassphraseKey&) = delete;
  lan_transfer::PayloadKey key;
};

// Wipes a text that held the secret.
struct WipedText {
  ~WipedText() { OPENSSL_cleanse(text.data(), text.size()); }
  std::string text;
};

std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

bool begins_with_header(std::span<const std::uint8_t> file) {
  const auto header = bytes_of(kSecureSendHeader);
  return file.size() >= header.size() && std::equal(header.begin(), header.end(), file.begin());
}

}  // namespace

Result<Bytes> seal_secure_send(const SecureSendPayload& payload, std::string_view passphrase,
                               const std::optional<lan_transfer::PayloadNonce>& nonce) {
  if (passphrase.empty()) return Error(std::string(kSecureSendEmptyPassphrase));
  const WipedText json{json::to_text(json::write_value(payload))};
  const PassphraseKey key(passphrase);
  TAVRELO_ASSIGN_OR_RETURN(
      Bytes sealed, nonce ? lan_transfer::encrypt_lan_payload_with_nonce(key.key, *nonce, bytes_of(json.text))
                          : lan_transfer::encrypt_lan_payload(key.key, json.text));
  Bytes file(kSecureSendHeader.begin(), kSecureSendHeader.end());
  file.insert(file.end(), sealed.begin(), sealed.end());
  return file;
}

Result<SecureSendPayload> open_secure_send(std::span<const std::uint8_t> file, std::string_view passphrase) {
  if (passphrase.empty()) return Error(std::string(kSecureSendEmptyPassphrase));
  if (!begins_with_header(file)) return Error(std::string(kSecureSendInvalidHeader));
  const PassphraseKey key(passphrase);
  TAVRELO_ASSIGN_OR_RETURN(
      Bytes plaintext, lan_transfer::decrypt_lan_payload(key.key, file.subspan(kSecureSendHeader.size())));
  const WipedText json{std::string(plaintext.begin(), plaintext.end())};
  OPENSSL_cleanse(plaintext.data(), plaintext.size());
  auto payload = json::read_text<SecureSendPayload>(json.text);
  if (!payload) return Error(std::string(kSecureSendInvalidPayload) + payload.error_text());
  return payload;
}

Status create_secure_send_file(const std::filesystem::path& path, const SecureSendPayload& payload,
                               std::string_view passphrase) {
  TAVRELO_ASSIGN_OR_RETURN(const Bytes file, seal_secure_send(payload, passphrase));
  if (auto written = platform::local::write_private_file_system_text(path, file); !written)
    return Error(std::string(kSecureSendWriteFailed) + written.error_text());
  return {};
}

Result<SecureSendPayload> open_secure_send_file(const std::filesystem::path& path,
                                                std::string_view passphrase) {
  auto file = platform::local::read_whole_file(path);
  if (!file) return Error(std::string(kSecureSendReadFailed) + file.error_text());
  return open_secure_send(*file, passphrase);
}

}  // namespace tavrelo::mfa
