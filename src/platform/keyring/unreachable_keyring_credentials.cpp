#include "platform/keyring/unreachable_keyring_credentials.h"

namespace tavrelo::platform::keyring {

Result<std::optional<Credential>> UnreachableKeyringCredentials::read(std::string_view target) {
  TAVRELO_ASSIGN_OR_RETURN(auto credential, file_.read(target));
  if (!credential) return Error(std::string(kKeyringUnreachable));
  return credential;
}

Result<bool> UnreachableKeyringCredentials::remove(std::string_view) {
  return Error(std::string(kKeyringUnreachable));
}

}  // namespace tavrelo::platform::keyring
