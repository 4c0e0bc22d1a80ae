#include "commands/vault/vault_exchange_commands.h"

#include <optional>
#include <string>
#include <utility>

#include "commands/vault/vault_command_support.h"
#include "desktop/foreground/foreground_queries.h"
#include "mfa/accounts/vault_account_lists.h"
#include "mfa/exchange/vault_export.h"
#include "mfa/exchange/vault_import.h"
#include "mfa/exchange/vault_matcher.h"
#include "utils/threads/guarded_value.h"

namespace tavrelo::commands {

namespace {

GuardedValue<std::shared_ptr<platform::WindowManager>>& matcher_windows_slot() {
  static GuardedValue<std::shared_ptr<platform::WindowManager>> slot;
  return slot;
}

Result<Json> vault_export(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string format, call.args.required<std::string>("format"));
  TAVRELO_ASSIGN_OR_RETURN(std::optional<std::string> pin, call.args.optional<std::string>("pin"));
  return on_vault_worker([format = std::move(format), pin = std::move(pin)]() -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(std::string text, mfa::export_vault(format, pin));
    return Json(std::move(text));
  });
}

Result<Json> vault_import_google_csv(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string csv, call.args.required<std::string>("csvContent"));
  return announced_on_success(on_vault_worker([csv = std::move(csv)]() -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(const mfa::VaultImportResult result, mfa::import_vault_csv(csv));
    return json::write_value(result);
  }));
}

Result<Json> vault_get_matching_accounts(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(const auto accounts, mfa::list_vault_accounts());
  const std::shared_ptr<platform::WindowManager> windows = matcher_windows_slot().get();
  std::optional<std::string> app;
  std::optional<std::string> title;
  if (windows) {
    app = services::foreground_app_name(*windows);
    title = services::user_window_title(*windows);
  }
  auto matches = mfa::match_vault_accounts_for_window(accounts, app, title);
  mfa::sort_vault_matches(matches);
  Json answer = Json::array();
  for (const auto& match : matches) answer.push_back(json::write_value(match.second));
  return answer;
}

}  // namespace

void set_vault_matcher_windows(std::shared_ptr<platform::WindowManager> windows) {
  matcher_windows_slot().set(std::move(windows));
}

void register_vault_exchange_commands(CommandRegistry& registry) {
  registry.add("vault_export", vault_export);
  registry.add("vault_import_google_csv", vault_import_google_csv);
  registry.add("vault_get_matching_accounts", vault_get_matching_accounts);
}

}  // namespace tavrelo::commands
