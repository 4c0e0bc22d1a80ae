#include "platform/keyring/keyring_credential_store.h"

#include "platform/keyring/secret_attributes.h"

namespace tavrelo::platform::keyring {

std::string credential_label(std::string_view target) {
  return "Tavrelo credential " + std::string(target);
}

Result<std::optional<Credential>> KeyringCredentialStore::read(std::string_view target) {
  TAVRELO_ASSIGN_OR_RETURN(auto items, keyring_.find(credential_of(folder_, target)));
  if (items.empty()) return std::optional<Credential>{};
  auto& item = items.front();
  const auto user_name = item.attributes.find(std::string(kUserNameAttribute));
  return std::optional<Credential>{
      Credential{std::string(target), user_name == item.attributes.end() ? std::string() : user_name->second,
                 std::move(item.secret)}};
}

Status KeyringCredentialStore::write(const Credential& credential) {
  if (credential.target.empty()) return Error("A credential needs a target name");
  const SecretAttributes attributes = credential_item(folder_, credential.target, credential.user_name);
  TAVRELO_TRY(keyring_.store(attributes, credential_label(credential.target), credential.secret));
  // The user name is an attribute: an item of the same target under another name is the old one,
  // removed only once the new one is stored.
  TAVRELO_ASSIGN_OR_RETURN(const auto items, keyring_.find(credential_of(folder_, credential.target)));
  for (const auto& item : items)
    if (item.attributes != attributes) TAVRELO_TRY(keyring_.remove(item.attributes));
  return {};
}

Result<bool> KeyringCredentialStore::remove(std::string_view target) {
  return keyring_.remove(credential_of(folder_, target));
}

}  // namespace tavrelo::platform::keyring
