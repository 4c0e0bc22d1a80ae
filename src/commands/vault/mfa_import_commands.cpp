#include "commands/vault/mfa_import_commands.h"

#include <string>

#include "commands/vault/vault_command_support.h"
#include "mfa/exchange/otpauth_import.h"
#include "mfa/exchange/qr_image_decode.h"

namespace tavrelo::commands {

namespace {

Result<Json> mfa_decode_qr_image(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string data, call.args.required<std::string>("base64Data"));
  return on_vault_worker([data = std::move(data)]() -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(std::string text, mfa::decode_qr_image(data));
    return Json(std::move(text));
  });
}

Result<Json> mfa_import_otpauth(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string uri, call.args.required<std::string>("uri"));
  return announced_on_success(on_vault_worker([uri = std::move(uri)]() -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(const auto imported, mfa::import_otpauth_uri(uri));
    return json::write_value(imported);
  }));
}

}  // namespace

void register_mfa_import_commands(CommandRegistry& registry) {
  registry.add("mfa_decode_qr_image", mfa_decode_qr_image);
  registry.add("mfa_import_otpauth", mfa_import_otpauth);
}

}  // namespace tavrelo::commands
