#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"
#include "utils/result.h"

// Generic credentials of the current user, kept by target name.
namespace tavrelo::platform {

struct Credential {
  std::string target;
  std::string user_name;
  Bytes secret;
  bool operator==(const Credential&) const = default;
};

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;

  // None when no credential has that target.
  virtual Result<std::optional<Credential>> read(std::string_view target) = 0;
  // Replaces a credential of the same target.
  virtual Status write(const Credential& credential) = 0;
  // False when there was nothing to remove.
  virtual Result<bool> remove(std::string_view target) = 0;
};

}  // namespace tavrelo::platform
