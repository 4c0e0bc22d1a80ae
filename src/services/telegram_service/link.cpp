#include "services/telegram_service/link.h"

#include <charconv>

#include "database/preference_store.h"
#include "services/telegram_service/relay_client.h"

namespace tavrelo::telegram {

namespace {

struct Lifetime {
  std::string_view name;
  std::int64_t seconds;
};

// A link of these lifetimes may be used until exactly this many seconds after pairing.
constexpr Lifetime kLimitedLifetimes[] = {{"24h", 86'400}, {"7d", 604'800}, {"30d", 2'592'000}};

std::optional<std::int64_t> lifetime_seconds(std::string_view name) {
  for (const auto& lifetime : kLimitedLifetimes)
    if (lifetime.name == name) return lifetime.seconds;
  return std::nullopt;
}

Result<std::string> read_link_text(std::string_view key) {
  TAVRELO_ASSIGN_OR_RETURN(auto value, database::read_preference(key));
  return value.value_or(std::string());
}

}  // namespace

std::optional<std::int64_t> parse_chat_id(std::string_view text) {
  std::string_view digits = text;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  const bool negative = !text.starts_with('+') && digits.starts_with('-');
  if (negative) digits.remove_prefix(1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  // Parsed with its sign, so that the most negative value is in range.
  const std::string_view signed_text = negative ? text : digits;
  std::int64_t value = 0;
  const auto [end, error] =
      std::from_chars(signed_text.data(), signed_text.data() + signed_text.size(), value);
  if (error != std::errc() || end != signed_text.data() + signed_text.size()) return std::nullopt;
  return value;
}

Status check_telegram_expiry(const Clock& clock) {
  TAVRELO_ASSIGN_OR_RETURN(auto lifetime, database::read_preference(kExpiryKey));
  const auto limit = lifetime ? lifetime_seconds(*lifetime) : std::nullopt;
  if (!limit) return {};
  TAVRELO_ASSIGN_OR_RETURN(const std::string paired_text, read_link_text(kPairedAtKey));
  const auto paired_at = parse_chat_id(paired_text);
  if (!paired_at) return {};
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(clock.now().time_since_epoch()).count();
  // Saturating, so that a pairing time far in the past or future cannot overflow.
  std::int64_t elapsed = 0;
  if (__builtin_sub_overflow(now, *paired_at, &elapsed)) elapsed = *paired_at > 0 ? INT64_MIN : INT64_MAX;
  if (elapsed <= *limit) return {};
  TAVRELO_TRY(database::write_preference(kChatIdKey, ""));
  TAVRELO_TRY(database::write_preference(kPairedAtKey, ""));
  return Error(std::string(kExpiredText));
}

Result<SendLink> read_send_link(const Clock& clock) {
  TAVRELO_TRY(check_telegram_expiry(clock));
  TAVRELO_ASSIGN_OR_RETURN(std::string token, read_link_text(kBotTokenKey));
  if (token.empty()) return Error("Telegram Bot Token not configured");
  if (!is_valid_bot_token(token)) return Error(std::string(kInvalidBotToken));
  TAVRELO_ASSIGN_OR_RETURN(const std::string chat_text, read_link_text(kChatIdKey));
  if (chat_text.empty()) return Error("Telegram Chat ID not configured (or expired)");
  const auto chat_id = parse_chat_id(chat_text);
  if (!chat_id) return Error("Invalid Telegram Chat ID");
  return SendLink{std::move(token), *chat_id};
}

Status disconnect_link() {
  for (const auto key : {kBotTokenKey, kChatIdKey, kPairedAtKey})
    TAVRELO_TRY(database::write_preference(key, ""));
  return {};
}

}  // namespace tavrelo::telegram
