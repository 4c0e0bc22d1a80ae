#pragma once

#include <cstdint>
#include <string_view>

#include "mfa/accounts/vault_account_records.h"
#include "utils/result.h"

// Adding, changing, trashing, restoring and purging vault accounts. Each needs the unlocked vault
// and runs on the caller's thread, taking the connection's lock only around its statements, so
// secrets are never written or opened under it. None of these announce anything: the commands do.
namespace tavrelo::mfa {

inline constexpr std::int64_t kTrashRetentionSeconds = 2'592'000;  // 30 days

// The payload is written first; when the row cannot be inserted the entry is emptied again.
Result<VaultAccountSummary> insert_vault_account(const VaultAddRequest& request);

// The payload is replaced first; when the row cannot be updated (an alias taken exactly, an unknown
// uuid) the entry is put back as it was stored before.
Status update_vault_account(const VaultUpdateRequest& request);

// Moves the account to the trash at the current time (again, when it is there already).
Status trash_vault_account(std::string_view uuid);
// Takes the account out of the trash (also when it is not in it).
Status restore_vault_account(std::string_view uuid);

// Empties the secrets of every account trashed at least 30 days ago, then deletes their rows; the
// number of accounts collected.
Result<std::uint64_t> purge_vault_trash();

}  // namespace tavrelo::mfa
