#include "mfa/accounts/secret_protection.h"

#include "mfa/vault_error.h"
#include "utils/threads/guarded_value.h"
#include "utils/utf8.h"

namespace tavrelo::mfa {

namespace {

GuardedValue<std::shared_ptr<platform::DataProtection>>& protection_slot() {
  static GuardedValue<std::shared_ptr<platform::DataProtection>> slot;
  return slot;
}

}  // namespace

void set_vault_data_protection(std::shared_ptr<platform::DataProtection> protection) {
  protection_slot().set(std::move(protection));
}

Result<std::string> protect_secret(std::string_view plain) {
  const auto protection = protection_slot().get();
  if (!protection) return vault_error(kProtectionUnavailable);
  auto stored = platform::protect_text(*protection, plain);
  if (!stored) return vault_error(kProtectionUnavailable);
  return std::move(stored).value();
}

Result<std::string> unprotect_secret(std::string_view stored) {
  const auto protection = protection_slot().get();
  if (!protection) return vault_error(kProtectionUnavailable);
  auto plain = platform::unprotect_text(*protection, stored);
  if (!plain) return vault_error(kProtectionUnavailable);
  if (utf8::is_valid(*plain)) return std::move(plain).value();
  return utf8::to_valid(*plain);
}

}  // namespace tavrelo::mfa
