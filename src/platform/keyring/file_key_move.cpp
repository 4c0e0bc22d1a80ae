#include "platform/keyring/file_key_move.h"

#include <algorithm>

#include "platform/keyring/keyring_credential_store.h"
#include "platform/keyring/secret_attributes.h"
#include "platform/local/file_credential_store.h"
#include "platform/local/file_key_protection.h"
#include "platform/local/key_files.h"
#include "platform/local/private_file.h"

namespace tavrelo::platform::keyring {

std::string protection_key_label(const std::string& folder) {
  return "Tavrelo data protection key (" + folder + ")";
}

Result<MovedFileKey> move_file_key_into(SecretKeyring& keyring, const std::filesystem::path& data_dir,
                                        const std::string& folder, const Bytes& file_key) {
  const SecretAttributes key_item = protection_key_item(folder, file_key);
  TAVRELO_TRY(keyring.store(key_item, protection_key_label(folder), file_key));
  TAVRELO_ASSIGN_OR_RETURN(const auto stored, keyring.find(key_item));
  if (std::none_of(stored.begin(), stored.end(),
                   [&](const KeyringItem& item) { return item.secret == file_key; }))
    return Error("The Secret Service did not keep the protection key");

  local::FileKeyProtection file_protection(data_dir);
  local::FileCredentialStore file_credentials(data_dir, file_protection);
  TAVRELO_ASSIGN_OR_RETURN(const auto credentials, file_credentials.read_all());
  KeyringCredentialStore keyring_credentials(keyring, folder);
  for (const Credential& credential : credentials) TAVRELO_TRY(keyring_credentials.write(credential));

  MovedFileKey moved{credentials.size(), {}};
  moved.erased = local::erase_file(local::credentials_path(data_dir));
  if (moved.erased) moved.erased = local::erase_file(local::user_key_path(data_dir));
  return moved;
}

}  // namespace tavrelo::platform::keyring
