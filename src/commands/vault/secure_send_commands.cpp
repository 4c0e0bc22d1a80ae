#include "commands/vault/secure_send_commands.h"

#include <cstdint>
#include <string>

#include "database/recorded_data_folder.h"
#include "mfa/secure_send/secure_send.h"
#include "utils/clock.h"
#include "utils/json.h"

namespace tavrelo::commands {

namespace {

Result<Json> vault_secure_send_create(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string path, call.args.required<std::string>("path"));
  TAVRELO_ASSIGN_OR_RETURN(std::string secret, call.args.required<std::string>("secret"));
  TAVRELO_ASSIGN_OR_RETURN(const std::string passphrase, call.args.required<std::string>("passphrase"));
  TAVRELO_ASSIGN_OR_RETURN(const std::int64_t expiration, call.args.required<std::int64_t>("expirationDate"));
  TAVRELO_TRY(mfa::create_secure_send_file(path, mfa::SecureSendPayload{std::move(secret), expiration},
                                           passphrase, database::recorded_data_folder().value_or("")));
  return Json(nullptr);
}

Result<Json> vault_secure_send_open(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string path, call.args.required<std::string>("path"));
  TAVRELO_ASSIGN_OR_RETURN(const std::string passphrase, call.args.required<std::string>("passphrase"));
  TAVRELO_ASSIGN_OR_RETURN(mfa::SecureSendPayload payload,
                           mfa::open_secure_send_file(path, passphrase, process_clock().now()));
  return Json{{"secret", std::move(payload.secret)}, {"expiration_date", payload.expiration_date}};
}

}  // namespace

void register_secure_send_commands(CommandRegistry& registry) {
  registry.add("vault_secure_send_create", vault_secure_send_create);
  registry.add("vault_secure_send_open", vault_secure_send_open);
}

}  // namespace tavrelo::commands
