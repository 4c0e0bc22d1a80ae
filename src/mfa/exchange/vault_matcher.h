#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mfa/accounts/vault_account_records.h"

// Which vault accounts belong to the window the user works in, so the one-time-password menu can
// list them first. Pure: no database, no desktop.
namespace tavrelo::mfa {

using ScoredVaultAccount = std::pair<std::uint32_t, VaultAccountSummary>;

// The host an account's url names: scheme and "www." dropped, path, query, fragment and port cut,
// lower-cased; empty when there is none.
std::string vault_url_host(std::string_view url);

// The registrable part of a host ("example.co.uk" of "shop.example.co.uk").
std::string registrable_root(std::string_view host);

// Every account outside the trash that scores above 0 against the application's executable name
// and the window's title, in list order.
std::vector<ScoredVaultAccount> match_vault_accounts_for_window(
    const std::vector<VaultAccountSummary>& accounts, const std::optional<std::string>& app_name,
    const std::optional<std::string>& window_title);

// Stable: score, then favourites, then more uses, then newer; the list's order breaks the rest.
void sort_vault_matches(std::vector<ScoredVaultAccount>& matches);

}  // namespace tavrelo::mfa
