#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/telegram_service/relay_client.h"
#include "utils/clock.h"
#include "utils/result.h"
#include "utils/threads/runtime.h"

namespace tavrelo::telegram {

inline constexpr std::string_view kInvalidPairingCode = "Invalid pairing code";

// 8 to 64 characters of [A-Za-z0-9_-].
bool is_valid_pairing_code(std::string_view code);

// Where pairing runs: the clock of its window and waits, and the runtime its greetings go out on.
struct PairingContext {
  std::shared_ptr<Clock> clock;
  runtime::Runtime& runtime;
};

// Polls the bot for up to 30 s until a message "/start <code>" arrives, then stores the token, the
// chat id and the pairing time, greets the chat and gives the chat id. Updates of any other text
// or chat only move the offset on. None when the window passed without a match and nothing went
// wrong; "Network Error: <last error>" when something did; a refused token (401, 404) or a reply
// with ok false ends it at once. The token never appears in an error text.
Result<std::optional<std::int64_t>> poll_pairing(std::string_view token, std::string_view code,
                                                 const PairingContext& context);

// The welcome at once and the help 3 s later, both as Markdown through the signed relay client,
// on a detached task; failures go unnoticed.
void send_pairing_messages(RelayClient client, std::string token, std::int64_t chat_id,
                           const PairingContext& context);

// Sends one Markdown message to the chat and judges the answer as any send.
Status send_markdown_message(const RelayClient& client, std::string_view token, std::int64_t chat_id,
                             std::string_view text);

// The two greetings, as sent.
extern const std::string_view kWelcomeMessage;
extern const std::string_view kHelpMessage;

}  // namespace tavrelo::telegram
