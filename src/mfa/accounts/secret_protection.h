#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/data_protection.h"
#include "utils/result.h"

// The vault's secrets at rest: the current user's data protection in its "dpapi:" text form. Start-up
// installs the desktop's protection; until then every secret fails as protection unavailable.
namespace tavrelo::mfa {

void set_vault_data_protection(std::shared_ptr<platform::DataProtection> protection);

// The protected text form, or kProtectionUnavailable.
Result<std::string> protect_secret(std::string_view plain);
// The plain text (invalid UTF-8 replaced), or kProtectionUnavailable for a value without the prefix,
// with base64 that is not canonical, or that the user's key does not open.
Result<std::string> unprotect_secret(std::string_view stored);

}  // namespace tavrelo::mfa
