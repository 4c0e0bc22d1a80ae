#include "platform/keyring/data_folder_secrets.h"

#include <algorithm>

#include "platform/keyring/file_key_move.h"
#include "platform/keyring/keyring_credential_store.h"
#include "platform/keyring/secret_attributes.h"
#include "platform/keyring/unreachable_keyring_credentials.h"
#include "platform/local/file_credential_store.h"
#include "platform/local/file_key_notice.h"
#include "platform/local/file_key_protection.h"
#include "platform/local/key_sealing.h"
#include "platform/local/key_set_protection.h"
#include "utils/log.h"

namespace tavrelo::platform::keyring {

namespace {

using local::kSecretsLogTarget;

}  // namespace

DataFolderSecrets::~DataFolderSecrets() = default;

std::unique_ptr<DataFolderSecrets> DataFolderSecrets::open(const std::filesystem::path& data_dir,
                                                           const KeyringConnector& connect) {
  std::unique_ptr<DataFolderSecrets> secrets(new DataFolderSecrets());
  KeyringConnection connection = connect();
  if (connection.answer == KeyringAnswer::ready) {
    const Status used = secrets->use_keyring(data_dir, std::move(connection.keyring));
    if (used) return secrets;
    connection = {KeyringAnswer::refused, nullptr, used.error_text()};
  }
  secrets->use_file_key(data_dir, connection);
  return secrets;
}

Status DataFolderSecrets::use_keyring(const std::filesystem::path& data_dir,
                                      std::unique_ptr<SecretKeyring> keyring) {
  const std::string folder = data_folder_attribute(data_dir);
  TAVRELO_ASSIGN_OR_RETURN(const auto items, keyring->find(protection_keys_of(folder)));
  std::vector<Bytes> keys;
  for (const auto& item : items)
    if (item.secret.size() == local::kProtectionKeySize) keys.push_back(item.secret);

  const auto file_key = local::FileKeyProtection::existing_key(data_dir);
  if (!file_key) {
    log::warn(kSecretsLogTarget, "[SECRETS] The data folder's file key is damaged (" + file_key.error_text() +
                                     "); it stays where it is");
  } else if (*file_key) {
    TAVRELO_ASSIGN_OR_RETURN(const MovedFileKey moved,
                             move_file_key_into(*keyring, data_dir, folder, **file_key));
    log::info(kSecretsLogTarget,
              "[SECRETS] Moved the data folder's file key and " + std::to_string(moved.credentials) +
                  " credential(s) into the Secret Service; protected values were kept as they are");
    if (!moved.erased)
      log::warn(kSecretsLogTarget,
                "[SECRETS] The moved key files could not be erased: " + moved.erased.error_text());
    if (std::find(keys.begin(), keys.end(), **file_key) == keys.end()) keys.push_back(**file_key);
  }
  if (keys.empty()) {
    Bytes key = local::new_protection_key();
    TAVRELO_TRY(keyring->store(protection_key_item(folder, key), protection_key_label(folder), key));
    keys.push_back(std::move(key));
  }
  // Whichever order the keyring lists them in, the same key protects from one start to the next.
  std::sort(keys.begin(), keys.end());

  protection_ = std::make_unique<local::KeySetProtection>(std::move(keys));
  credential_store_ = std::make_unique<KeyringCredentialStore>(*keyring, folder);
  keyring_ = std::move(keyring);
  placement_ = SecretPlacement::secret_service;
  log::info(kSecretsLogTarget, "[SECRETS] Protection keys and credentials are kept in the Secret Service");
  return {};
}

void DataFolderSecrets::use_file_key(const std::filesystem::path& data_dir,
                                     const KeyringConnection& connection) {
  protection_ = std::make_unique<local::FileKeyProtection>(data_dir);
  credential_store_ = std::make_unique<local::FileCredentialStore>(data_dir, *protection_);
  if (connection.answer == KeyringAnswer::absent) {
    placement_ = SecretPlacement::file_key;
    local::warn_file_key_only("no Secret Service: " + connection.reason);
    return;
  }
  placement_ = SecretPlacement::file_key_this_run;
  unreachable_view_ = std::make_unique<UnreachableKeyringCredentials>(*credential_store_);
  log::warn(kSecretsLogTarget,
            "[SECRETS] Secrets are protected by a file key only for this run (the Secret "
            "Service is locked or refused: " +
                connection.reason + "); it is tried again at the next start");
}

}  // namespace tavrelo::platform::keyring
