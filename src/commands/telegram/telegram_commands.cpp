#include "commands/telegram/telegram_commands.h"

#include "database/preference_store.h"
#include "database/secret_preferences.h"
#include "services/telegram_service/link.h"
#include "services/telegram_service/pairing.h"
#include "services/telegram_service/sending.h"

namespace tavrelo::commands {

namespace {

Result<Json> answer(Status status) {
  if (!status) return status.error();
  return Json(nullptr);
}

Result<Json> telegram_send_text(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string text, call.args.required<std::string>("text"));
  return answer(telegram::send_telegram_text(text, process_clock()));
}

Result<Json> telegram_send_image(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string image, call.args.required<std::string>("imageBase64"));
  return answer(telegram::send_telegram_image(image, process_clock()));
}

// The pages see a stored token only as the secrets' mask; pairing with the mask means the stored one.
Result<std::string> token_to_pair(std::string typed) {
  if (typed != database::kMaskedSecret) return typed;
  TAVRELO_ASSIGN_OR_RETURN(auto stored, database::read_preference(telegram::kBotTokenKey));
  return stored.value_or(std::string());
}

Result<Json> telegram_poll_pairing(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string typed, call.args.required<std::string>("botToken"));
  TAVRELO_ASSIGN_OR_RETURN(const std::string token, token_to_pair(std::move(typed)));
  TAVRELO_ASSIGN_OR_RETURN(const std::string code, call.args.required<std::string>("pairingCode"));
  TAVRELO_ASSIGN_OR_RETURN(
      const auto chat_id,
      telegram::poll_pairing(token, code, {process_clock_handle(), runtime::process_runtime()}));
  return chat_id ? Json(*chat_id) : Json(nullptr);
}

Result<Json> telegram_disconnect(const CommandCall&) {
  return answer(telegram::disconnect_link());
}

}  // namespace

void register_telegram_commands(CommandRegistry& registry) {
  registry.add("telegram_send_text", telegram_send_text);
  registry.add("telegram_send_image", telegram_send_image);
  registry.add("telegram_poll_pairing", telegram_poll_pairing);
  registry.add("telegram_disconnect", telegram_disconnect);
}

}  // namespace tavrelo::commands
