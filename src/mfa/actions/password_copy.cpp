#include "mfa/actions/password_copy.h"

#include <string>

#include "mfa/accounts/secret_entries.h"
#include "mfa/actions/vault_autofill.h"
#include "mfa/lock/vault_lock.h"
#include "utils/threads/guarded_value.h"

namespace tavrelo::mfa {

namespace {

GuardedValue<std::shared_ptr<PasswordClipboard>>& clipboard_slot() {
  static GuardedValue<std::shared_ptr<PasswordClipboard>> slot;
  return slot;
}

}  // namespace

InstalledVaultPasswordClipboard::InstalledVaultPasswordClipboard(platform::Clipboard& clipboard,
                                                                 runtime::Runtime& runtime)
    : clipboard_(std::make_shared<PasswordClipboard>(clipboard, runtime)) {
  clipboard_slot().set(clipboard_);
}

InstalledVaultPasswordClipboard::~InstalledVaultPasswordClipboard() {
  clipboard_slot().set(nullptr);
}

Status copy_vault_password(std::string_view password) {
  TAVRELO_TRY(vault_unlocked_guard());
  if (password.empty()) return {};
  record_vault_activity();
  const std::shared_ptr<PasswordClipboard> clipboard = clipboard_slot().get();
  if (!clipboard) return Error(std::string(kPasswordClipboardUnavailable));
  return clipboard->put_password_on_clipboard(password);
}

Status copy_account_password(std::string_view uuid) {
  TAVRELO_ASSIGN_OR_RETURN(const VaultSecretPayload payload, load_vault_payload(uuid));
  if (!payload.password) return Error(std::string(kNoPassword));
  return copy_vault_password(*payload.password);
}

}  // namespace tavrelo::mfa
