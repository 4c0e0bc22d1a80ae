#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo::telegram {

// The link to one chat lives in these preferences (all text; an empty value counts as missing).
inline constexpr std::string_view kBotTokenKey = "telegram_bot_token";
inline constexpr std::string_view kChatIdKey = "telegram_chat_id";
inline constexpr std::string_view kPairedAtKey = "telegram_paired_at";
inline constexpr std::string_view kExpiryKey = "telegram_expiry";
inline constexpr std::string_view kLastUpdateIdKey = "telegram_last_update_id";

inline constexpr std::string_view kSessionLifetime = "session";
inline constexpr std::string_view kExpiredText = "Telegram pairing has expired. Please pair again.";

// A signed 64-bit decimal: an optional '+' or '-', then digits only.
std::optional<std::int64_t> parse_chat_id(std::string_view text);

// Nothing while the link may be used. A lifetime of "24h", "7d" or "30d" that has run out clears
// the chat id and the pairing time and fails with kExpiredText; the token stays.
Status check_telegram_expiry(const Clock& clock);

// The token and chat of a link a send may use.
struct SendLink {
  std::string token;
  std::int64_t chat_id = 0;
};

// The lifetime first, then the token ("Telegram Bot Token not configured", "Invalid Telegram Bot
// Token") and the chat id ("Telegram Chat ID not configured (or expired)", "Invalid Telegram Chat
// ID"); a failed read gives the store's text.
Result<SendLink> read_send_link(const Clock& clock);

// Empties the token, the chat id and the pairing time, in that order; the first failed write
// ends it.
Status disconnect_link();

}  // namespace tavrelo::telegram
