#pragma once

#include <string>

#include "platform/credential_store.h"
#include "platform/keyring/secret_keyring.h"

namespace tavrelo::platform::keyring {

// Credentials as keyring items of one data folder: the target and user name in the attributes, the
// secret as the item's secret.
class KeyringCredentialStore final : public CredentialStore {
 public:
  KeyringCredentialStore(SecretKeyring& keyring, std::string folder)
      : keyring_(keyring), folder_(std::move(folder)) {}

  Result<std::optional<Credential>> read(std::string_view target) override;
  Status write(const Credential& credential) override;
  Result<bool> remove(std::string_view target) override;

 private:
  SecretKeyring& keyring_;
  const std::string folder_;
};

// The label the keyring shows for a credential.
std::string credential_label(std::string_view target);

}  // namespace tavrelo::platform::keyring
