#pragma once

#include <filesystem>
#include <memory>

#include "platform/credential_store.h"
#include "platform/data_protection.h"
#include "platform/keyring/secret_keyring.h"

namespace tavrelo::platform::local {
class FileCredentialStore;
}

namespace tavrelo::platform::keyring {

enum class SecretPlacement {
  secret_service,     // keys and credentials in the keyring; the data folder holds no key
  file_key,           // no Secret Service: the file stand-in in the data folder
  file_key_this_run,  // the Secret Service is locked or refused: the file stand-in until the next start
};

// Where one data folder's protection keys and credentials live, decided once at start-up and
// said in one log line. With a Secret Service ready, a file key found in the folder moves into it
// (with the credentials it protects) and the files are erased; the keyring may then hold several
// keys of the folder: the first protects, each still opens what it protected.
class DataFolderSecrets {
 public:
  static std::unique_ptr<DataFolderSecrets> open(const std::filesystem::path& data_dir,
                                                 const KeyringConnector& connect);
  ~DataFolderSecrets();

  DataProtection& protection() { return *protection_; }
  CredentialStore& credentials() { return unreachable_view_ ? *unreachable_view_ : *credential_store_; }
  SecretPlacement placement() const { return placement_; }

 private:
  DataFolderSecrets() = default;
  Status use_keyring(const std::filesystem::path& data_dir, std::unique_ptr<SecretKeyring> keyring);
  void use_file_key(const std::filesystem::path& data_dir, const KeyringConnection& connection);

  SecretPlacement placement_ = SecretPlacement::file_key;
  // In the order they lean on each other: each is destroyed before what it uses.
  std::unique_ptr<SecretKeyring> keyring_;
  std::unique_ptr<DataProtection> protection_;
  std::unique_ptr<CredentialStore> credential_store_;
  std::unique_ptr<CredentialStore> unreachable_view_;
};

}  // namespace tavrelo::platform::keyring
