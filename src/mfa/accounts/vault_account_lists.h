#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mfa/accounts/vault_account_records.h"
#include "utils/result.h"

// The vault page's lists: favourites first, then newest first. The flags of each account are
// derived from its secrets after the connection's lock is released.
namespace tavrelo::mfa {

inline constexpr std::int64_t kDefaultVaultPageSize = 24;

struct VaultPageRequest {
  std::optional<std::int64_t> limit;   // 24 when absent; 1 to 100
  std::optional<std::int64_t> offset;  // 0 when absent; not negative
  std::optional<std::string> search;   // matched inside alias, account name, issuer, user name, url
};

// Needs the unlocked vault; trashed accounts are left out. Values out of range are refused with
// "Invalid Vault pagination request", never clamped.
Result<VaultAccountsPage> vault_accounts_page(const VaultPageRequest& request);

// Every account, trashed ones included, behind the pop-up menu's guard.
Result<std::vector<VaultAccountSummary>> list_vault_accounts();

}  // namespace tavrelo::mfa
