#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/clock.h"
#include "utils/http_client.h"
#include "utils/result.h"
#include "utils/threads/runtime.h"

namespace tavrelo::telegram {

// Settings of the relay that forwards Bot API calls: its origin (the maker's host unless set) and
// the key it shares with the program (a protected secret; nothing is built in). Both are read
// anew by every operation.
inline constexpr std::string_view kRelayUrlKey = "telegram_relay_url";
inline constexpr std::string_view kRelayKeyKey = "telegram_relay_key";
inline constexpr std::string_view kTimeHeader = "X-Tavrelo-Tele-Proxy-Time";
inline constexpr std::string_view kNonceHeader = "X-Tavrelo-Tele-Proxy-Nonce";
inline constexpr std::string_view kSignHeader = "X-Tavrelo-Tele-Proxy-Sign";

// Bot tokens enter URL paths unescaped, so only these characters are accepted: [0-9A-Za-z:_-].
bool is_valid_bot_token(std::string_view token);
inline constexpr std::string_view kInvalidBotToken = "Invalid Telegram Bot Token";

// `text` with every occurrence of the token replaced by "<redacted>", for error texts and logs.
std::string redact_token(std::string text, std::string_view token);

// What one request's signature covers, a line each: the time, the nonce, the method, the request
// target (the path and query as sent) and the SHA-256 of the body in lower-case hexadecimal. A
// signature so made fits only its own request, and the nonce lets the relay refuse a repeat.
std::string relay_signing_text(std::string_view time_text, std::string_view nonce, std::string_view method,
                               std::string_view target, std::string_view body);
// The request target of an absolute URL: everything from the first "/" after the authority.
std::string_view request_target(std::string_view url);

// A client of the relay: every request carries the time of the client's building, a fresh nonce
// and the HMAC-SHA256 (hex) of its signing text under the relay key, and is bounded by one total
// time-out.
class RelayClient {
 public:
  RelayClient(std::string origin, std::string key, std::string time_text, std::chrono::seconds timeout);
  ~RelayClient();
  RelayClient(RelayClient&&) = default;
  RelayClient& operator=(RelayClient&&) = default;
  RelayClient(const RelayClient&) = default;
  RelayClient& operator=(const RelayClient&) = default;

  // "<origin>/bot<token><tail>", e.g. tail "/getUpdates?timeout=30"; nothing is escaped.
  std::string bot_url(std::string_view token, std::string_view tail) const;
  // "<origin>/file/bot<token>/<file path>".
  std::string file_url(std::string_view token, std::string_view file_path) const;

  // A body larger than `max_body_bytes` fails the transfer (zero: no limit).
  Result<http::Response> get(std::string url, std::size_t max_body_bytes) const;
  Result<http::Response> post(std::string url, std::string content_type, std::string body) const;

  // Aborting ends the client's outstanding transfer within tens of milliseconds.
  void set_abort(runtime::AbortHandle abort) { abort_ = std::move(abort); }

 private:
  http::Request request(std::string method, std::string url, std::string body) const;

  std::string origin_;
  std::string key_;
  std::string time_text_;
  std::chrono::seconds timeout_;
  std::optional<runtime::AbortHandle> abort_;
};

// Reads the relay settings and takes the clock's current second. Fails with "Telegram relay
// address must use https" (plain http is taken only for a loopback host) or "Telegram relay key
// is not configured" before anything is sent.
Result<RelayClient> build_relay_client(std::chrono::seconds timeout, const Clock& clock);

// How a sendMessage or sendPhoto answer is judged: any 2xx succeeds; a transport failure reads
// "Network error: <client text>"; another status "Telegram API error: <status> - <body>".
Status judge_send(const Result<http::Response>& answer);

}  // namespace tavrelo::telegram
