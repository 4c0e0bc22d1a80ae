#include "services/telegram_service/pairing.h"

#include <algorithm>
#include <chrono>

#include "database/preference_store.h"
#include "services/telegram_service/link.h"
#include "services/telegram_service/wire_records.h"
#include "utils/http_status_text.h"
#include "utils/utf8.h"

namespace tavrelo::telegram {

namespace {

using namespace std::chrono_literals;

constexpr auto kPairingWindow = 30s;
constexpr auto kRetryWait = 500ms;
constexpr std::size_t kMaxUpdatesBytes = 4 * 1024 * 1024;

struct PairingMatch {
  std::int64_t chat_id;
  std::uint64_t update_id;
};

// The last update of the batch that carries exactly "/start <code>"; every update scanned before
// it (from the end) moves the offset past itself.
std::optional<PairingMatch> find_pairing_message(const std::vector<Update>& updates, std::string_view code,
                                                 std::uint64_t& offset) {
  const std::string expected = "/start " + std::string(code);
  for (auto update = updates.rbegin(); update != updates.rend(); ++update) {
    const auto& message = update->message;
    if (message && message->text && utf8::trim_white_space(*message->text) == expected)
      return PairingMatch{message->chat.id, update->update_id};
    if (update->update_id >= offset) offset = update->update_id + 1;
  }
  return std::nullopt;
}

std::string pairing_poll_tail(std::uint64_t offset) {
  return offset == 0 ? "/getUpdates?timeout=5" : "/getUpdates?timeout=5&offset=" + std::to_string(offset);
}

Result<std::int64_t> store_link(std::string_view token, std::int64_t chat_id, const Clock& clock) {
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(clock.now().time_since_epoch()).count();
  TAVRELO_TRY(database::write_preference(kBotTokenKey, token));
  TAVRELO_TRY(database::write_preference(kChatIdKey, std::to_string(chat_id)));
  TAVRELO_TRY(database::write_preference(kPairedAtKey, std::to_string(now)));
  return chat_id;
}

Result<std::optional<std::int64_t>> poll_until_matched(const RelayClient& client, std::string_view token,
                                                       std::string_view code, const PairingContext& context) {
  Clock& clock = *context.clock;
  const auto start = clock.steady_now();
  std::uint64_t offset = 0;
  std::optional<std::string> noted_error;
  while (clock.steady_now() - start < kPairingWindow) {
    const auto reply = client.get(client.bot_url(token, pairing_poll_tail(offset)), kMaxUpdatesBytes);
    if (!reply) {
      noted_error = reply.error_text();
      clock.sleep_for(kRetryWait);
      continue;
    }
    if (reply->status == 401 || reply->status == 404)
      return Error("Telegram API error: " + http::describe_status(reply->status));
    if (reply->status < 200 || reply->status > 299) {
      noted_error = "Telegram API error: " + http::describe_status(reply->status);
      clock.sleep_for(kRetryWait);
      continue;
    }
    auto decoded = decode_updates(reply->body);
    if (!decoded) {
      noted_error = decoded.error_text();
      continue;
    }
    noted_error.reset();
    if (!decoded->ok) return Error(decoded->description.value_or("Unknown Telegram error"));
    if (!decoded->result) continue;
    const auto match = find_pairing_message(*decoded->result, code, offset);
    if (!match) continue;
    // Acknowledges the batch up to the match, so that the polling task does not import it; its
    // outcome does not matter.
    (void)client.get(client.bot_url(token, "/getUpdates?offset=" + std::to_string(match->update_id + 1)),
                     kMaxUpdatesBytes);
    send_pairing_messages(client, std::string(token), match->chat_id, context);
    TAVRELO_ASSIGN_OR_RETURN(const std::int64_t chat_id, store_link(token, match->chat_id, clock));
    return std::optional<std::int64_t>(chat_id);
  }
  if (noted_error) return Error("Network Error: " + *noted_error);
  return std::optional<std::int64_t>();
}

}  // namespace

bool is_valid_pairing_code(std::string_view code) {
  return code.size() >= 8 && code.size() <= 64 && std::ranges::all_of(code, [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
                  c == '-';
         });
}

Result<std::optional<std::int64_t>> poll_pairing(std::string_view token, std::string_view code,
                                                 const PairingContext& context) {
  if (!is_valid_bot_token(token)) return Error(std::string(kInvalidBotToken));
  if (!is_valid_pairing_code(code)) return Error(std::string(kInvalidPairingCode));
  TAVRELO_ASSIGN_OR_RETURN(const RelayClient client, build_relay_client(10s, *context.clock));
  auto paired = poll_until_matched(client, token, code, context);
  if (!paired) return Error(redact_token(paired.error_text(), token));
  return paired;
}

}  // namespace tavrelo::telegram
