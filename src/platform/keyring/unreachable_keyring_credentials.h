#pragma once

#include "platform/credential_store.h"

namespace tavrelo::platform::keyring {

// Credentials for a run whose keyring is locked or refused: those written in this run go to the
// file stand-in (and into the keyring at the next start that reaches it). A target the file does
// not hold reads as an error rather than "none", since the keyring may hold it: a caller must not
// take it as missing and make a new one over it. Removing fails: the keyring's copy would stay.
class UnreachableKeyringCredentials final : public CredentialStore {
 public:
  explicit UnreachableKeyringCredentials(CredentialStore& file) : file_(file) {}

  Result<std::optional<Credential>> read(std::string_view target) override;
  Status write(const Credential& credential) override { return file_.write(credential); }
  Result<bool> remove(std::string_view target) override;

 private:
  CredentialStore& file_;
};

inline constexpr std::string_view kKeyringUnreachable = "The credential store is unavailable or locked";

}  // namespace tavrelo::platform::keyring
