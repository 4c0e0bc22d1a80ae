#include "services/telegram_service/sending.h"

#include <chrono>

#include "services/telegram_service/link.h"
#include "services/telegram_service/message_format.h"
#include "services/telegram_service/photo_form.h"
#include "services/telegram_service/relay_client.h"
#include "utils/json.h"

namespace tavrelo::telegram {

namespace {

using namespace std::chrono_literals;

Status redacted(Status status, std::string_view token) {
  if (status) return status;
  return Error(redact_token(status.error_text(), token));
}

}  // namespace

Status send_telegram_text(std::string_view text, const Clock& clock) {
  TAVRELO_ASSIGN_OR_RETURN(const SendLink link, read_send_link(clock));
  TAVRELO_ASSIGN_OR_RETURN(const RelayClient client, build_relay_client(10s, clock));
  const Json body{{"chat_id", link.chat_id}, {"parse_mode", "HTML"}, {"text", clipboard_text_message(text)}};
  const auto answer = client.post(client.bot_url(link.token, "/sendMessage"), "application/json",
                                  body.dump(-1, ' ', false, Json::error_handler_t::replace));
  return redacted(judge_send(answer), link.token);
}

Status send_telegram_image(std::string_view image_base64, const Clock& clock) {
  TAVRELO_ASSIGN_OR_RETURN(const SendLink link, read_send_link(clock));
  TAVRELO_ASSIGN_OR_RETURN(PhotoForm form, photo_form_from_base64(link.chat_id, image_base64));
  TAVRELO_ASSIGN_OR_RETURN(const RelayClient client, build_relay_client(30s, clock));
  const auto answer = client.post(client.bot_url(link.token, "/sendPhoto"), std::move(form.content_type),
                                  std::move(form.body));
  return redacted(judge_send(answer), link.token);
}

}  // namespace tavrelo::telegram
