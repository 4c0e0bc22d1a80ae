#include "mfa/vault_events.h"

#include "mfa/accounts/accounts_cache.h"
#include "snippets/snippet_hooks.h"
#include "utils/json.h"

namespace tavrelo::mfa {

void announce_code_use() {
  invalidate_mfa_accounts_cache();
  services::emit_all(kMfaAccountsUpdatedEvent, Json(nullptr));
}

void announce_account_change() {
  announce_code_use();
  services::emit_all(kCacheInvalidatedEvent, Json{{"surface", std::string(kMfaSurface)}});
}

}  // namespace tavrelo::mfa
