#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/credential_store.h"

namespace tavrelo::activity::tests {

// Credentials in memory; `refuse_writes` stands for a store that will not keep a secret.
class MemoryCredentialStore final : public platform::CredentialStore {
 public:
  Result<std::optional<platform::Credential>> read(std::string_view target) override {
    const auto found = entries.find(std::string(target));
    if (found == entries.end()) return std::optional<platform::Credential>();
    return std::optional<platform::Credential>(found->second);
  }
  Status write(const platform::Credential& credential) override {
    if (refuse_writes) return Error("refused");
    entries[credential.target] = credential;
    return {};
  }
  Result<bool> remove(std::string_view target) override { return entries.erase(std::string(target)) > 0; }

  std::map<std::string, platform::Credential> entries;
  bool refuse_writes = false;
};

}  // namespace tavrelo::activity::tests
