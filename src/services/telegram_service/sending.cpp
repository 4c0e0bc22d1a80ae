#include "services/telegram_service/sending.h"

#include <chrono>

#include "services/telegram_service/link.h"
#include "services/telegram_service/message_format.h"
#include "services/telegram_service/relay_client.h"
#include "utils/base64.h"
#include "utils/json.h"

namespace tavrelo::telegram {

namespace {

using namespace std::chrono_literals;

// A boundary the image's bytes do not hold, so that the form cannot be cut short by them.
std::string form_boundary(const std::vector<std::uint8_t>& image) {
  const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
  std::string boundary = "tavrelo-telegram-photo-7d3c91e4a5b2";
  while (bytes.find(boundary) != std::string_view::npos) boundary += 'x';
  return boundary;
}

std::string photo_form(std::string_view boundary, std::int64_t chat_id,
                       const std::vector<std::uint8_t>& image) {
  const std::string boundary_line = "--" + std::string(boundary);
  std::string body = boundary_line + "\r\nContent-Disposition: form-data; name=\"chat_id\"\r\n\r\n" +
                     std::to_string(chat_id) + "\r\n" + boundary_line +
                     "\r\nContent-Disposition: form-data; name=\"photo\"; filename=\"image.png\"\r\n"
                     "Content-Type: image/png\r\n\r\n";
  body.append(image.begin(), image.end());
  body += "\r\n" + boundary_line + "--\r\n";
  return body;
}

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
  TAVRELO_ASSIGN_OR_RETURN(const auto image, base64_decode(image_base64));
  if (image.size() > kMaxImageBytes) return Error("Image exceeds 10MB limit");
  TAVRELO_ASSIGN_OR_RETURN(const RelayClient client, build_relay_client(30s, clock));
  const std::string boundary = form_boundary(image);
  const auto answer =
      client.post(client.bot_url(link.token, "/sendPhoto"), "multipart/form-data; boundary=" + boundary,
                  photo_form(boundary, link.chat_id, image));
  return redacted(judge_send(answer), link.token);
}

}  // namespace tavrelo::telegram
