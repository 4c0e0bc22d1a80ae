#include "commands/windows/mfa_menu_commands.h"

#include <optional>
#include <string>

#include "mfa/accounts/secret_entries.h"
#include "mfa/actions/vault_autofill.h"
#include "mfa/codes/code_use.h"
#include "popups/popup_windows.h"
#include "services/magic_menu/vault_autofill_targets.h"
#include "services/magic_menu/window_services.h"
#include "utils/clock.h"

namespace tavrelo::commands {

namespace {

// Answers once the pop-up is hidden; the code goes into the window the user came from afterwards,
// and only when that window is back in front. An account with a password and no code is filled
// in as a login, without Enter.
Result<Json> insert_mfa_code(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string uuid, call.args.required<std::string>("uuid"));
  TAVRELO_ASSIGN_OR_RETURN(auto services, magic_menu::installed_window_services());
  const std::optional<mfa::VaultSecretPayload> payload =
      mfa::payload_result_ok(mfa::load_vault_payload(uuid));
  if (mfa::has_totp_secret(uuid) || (payload && payload->totp_secret)) {
    TAVRELO_ASSIGN_OR_RETURN(std::string code, mfa::generate_mfa_code_for_uuid(uuid));
    (void)services->overlays.hide_overlay_window(
        magic_menu::window_spec(magic_menu::PopupWindowKind::mfa_menu).label);
    services->insertions.insert_text_into_previous_window(std::move(code));
    return Json(nullptr);
  }
  if (payload && payload->password) {
    TAVRELO_TRY(mfa::autofill_vault_account(uuid, false,
                                            magic_menu::vault_autofill_targets(*services, process_clock())));
    return Json(nullptr);
  }
  return make_error("No credentials or TOTP secret found for uuid: " + uuid);
}

}  // namespace

void register_mfa_menu_commands(CommandRegistry& registry) {
  registry.add("insert_mfa_code", insert_mfa_code);
}

}  // namespace tavrelo::commands
