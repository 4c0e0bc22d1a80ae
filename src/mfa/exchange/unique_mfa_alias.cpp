#include "mfa/exchange/unique_mfa_alias.h"

#include "database/shared_connection.h"
#include "mfa/accounts/account_rows.h"

namespace tavrelo::mfa {

Result<std::string> resolve_unique_mfa_alias(std::string_view base) {
  return database::shared_connection().with_connection(
      [base](database::Connection& connection) -> Result<std::string> {
        std::string candidate(base);
        for (unsigned suffix = 2;; ++suffix) {
          TAVRELO_ASSIGN_OR_RETURN(const bool taken, vault_alias_exists(connection, candidate));
          if (!taken) return candidate;
          candidate = std::string(base) + std::to_string(suffix);
        }
      });
}

}  // namespace tavrelo::mfa
