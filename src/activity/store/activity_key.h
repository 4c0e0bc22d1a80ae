#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "activity/cipher/page_cipher.h"
#include "platform/credential_store.h"
#include "utils/result.h"

namespace tavrelo::activity {

// The key bytes of the activity database; wiped when they go away.
class ActivityKey {
 public:
  explicit ActivityKey(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  ~ActivityKey();
  ActivityKey(ActivityKey&& other) noexcept : bytes_(std::move(other.bytes_)) {}
  ActivityKey& operator=(ActivityKey&&) = delete;
  ActivityKey(const ActivityKey&) = delete;
  ActivityKey& operator=(const ActivityKey&) = delete;

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  // 32 bytes unlock the database as they are; other key material is a passphrase, spelled as the
  // hexadecimal key literal older files were keyed with.
  CipherKey cipher_key() const;

 private:
  std::vector<std::uint8_t> bytes_;
};

struct ActivityKeyState {
  bool consent_granted = false;
  bool key_present = false;
};

// Where the activity key lives: the credential store, and for installations that wrote it before,
// the file "activity.key" in the activity folder.
class ActivityKeyStore {
 public:
  ActivityKeyStore(platform::CredentialStore& credentials, std::filesystem::path activity_folder);

  // The key, or "ACTIVITY_KEY_MISSING". A key still in the fallback file is moved into the
  // credential store (the file is deleted once the store holds it).
  Result<ActivityKey> read();
  // Creates and stores a key when consent is given and none can be read. A store that refuses the
  // key leaves no key behind: it is never written to a file.
  ActivityKeyState ensure(bool consent_granted);

 private:
  std::filesystem::path key_file() const;

  platform::CredentialStore& credentials_;
  std::filesystem::path activity_folder_;
};

}  // namespace tavrelo::activity
