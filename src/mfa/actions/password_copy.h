#pragma once

#include <memory>
#include <string_view>

#include "mfa/generator/password_clipboard.h"
#include "utils/result.h"

// A vault password copied to the clipboard: only from the unlocked vault, never recorded in the
// clipboard history, and taken away again after a while unless the user copied something else.
namespace tavrelo::mfa {

inline constexpr std::string_view kPasswordClipboardUnavailable = "The clipboard is not available";

// The clipboard the copies use while it lives: the program installs one for each run that has a
// desktop. A copy still waiting for its clear is cleared when it goes.
class InstalledVaultPasswordClipboard {
 public:
  // Both must outlive this object.
  InstalledVaultPasswordClipboard(platform::Clipboard& clipboard, runtime::Runtime& runtime);
  ~InstalledVaultPasswordClipboard();
  InstalledVaultPasswordClipboard(const InstalledVaultPasswordClipboard&) = delete;
  InstalledVaultPasswordClipboard& operator=(const InstalledVaultPasswordClipboard&) = delete;

 private:
  std::shared_ptr<PasswordClipboard> clipboard_;
};

// The vault's lock error unless it is unlocked; nothing for an empty password; otherwise the
// vault's activity is recorded and the password put on the clipboard.
Status copy_vault_password(std::string_view password);

// The account's stored password, read before the lock is asked: "Vault account has no password"
// even while locked, the payload's error when it cannot be read.
Status copy_account_password(std::string_view uuid);

}  // namespace tavrelo::mfa
