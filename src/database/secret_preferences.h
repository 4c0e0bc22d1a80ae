#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tavrelo::database {

// Protects secrets at rest in the "dpapi:" + base64 form. The platform layer supplies the real
// one; until it is installed secrets are stored as given.
class SecretProtector {
 public:
  virtual ~SecretProtector() = default;
  // The protected form, or nothing when protection fails.
  virtual std::optional<std::string> protect(std::string_view plain) = 0;
  // The plain text of a protected form, or nothing when it cannot be opened.
  virtual std::optional<std::string> unprotect(std::string_view stored) = 0;
};

void set_secret_protector(std::shared_ptr<SecretProtector> protector);
std::shared_ptr<SecretProtector> secret_protector();

inline constexpr std::string_view kProtectedPrefix = "dpapi:";
// What pages receive in place of a stored secret; writing it back keeps the stored value.
inline constexpr std::string_view kMaskedSecret = "********";

// The vault's unlock limiter: its count of wrong PINs and the end of a lockout.
inline constexpr std::string_view kVaultUnlockLimiterKey = "vault_unlock_limiter";

// Preferences the store itself keeps protected at rest (API keys, bot and LAN tokens, the LAN
// identity secret): written protected when a protector is installed, read back in plain.
bool is_store_protected_preference(std::string_view key);

// Every preference holding a secret, including the vault's entries that their owner protects:
// pages never see these values.
bool is_secret_preference(std::string_view key);

// What only the vault itself writes: the PIN rows, the unlock limiter, the biometric switch and the
// per-account secret entries.
bool is_vault_managed_preference(std::string_view key);

bool is_protected_text(std::string_view stored);

}  // namespace tavrelo::database
