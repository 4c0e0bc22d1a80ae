#pragma once

#include <cstdint>
#include <string_view>

#include "mfa/accounts/mfa_account_summary.h"

// The account list kept in memory for 600 seconds on the process clock, so the menus and the
// assistant need not open every payload on each read. It has its own lock, never held while the
// database is used.
namespace tavrelo::mfa {

inline constexpr std::string_view kAllAccountsCacheKey = "mfa_accounts_all";

// The entry under `key` when it is younger than 600 seconds, else null.
MfaAccountList cached_mfa_accounts(std::string_view key);
// Grows with every invalidation. A loader takes it before it reads the table and passes it back
// when it stores, so a list read before a change is never kept after it.
std::uint64_t mfa_accounts_cache_generation();
// Stores the list stamped now, unless the cache was invalidated since `generation`; a cache already
// holding 50 entries is emptied first.
void cache_mfa_accounts(std::string_view key, MfaAccountList accounts, std::uint64_t generation);
// Empties the cache: every change of an account or its secrets, and every code use, calls it.
void invalidate_mfa_accounts_cache();

}  // namespace tavrelo::mfa
