#include "services/telegram_service/relay_client.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <array>

#include "database/preference_store.h"
#include "services/web_search/service_endpoints.h"
#include "utils/hex.h"
#include "utils/hmac_sha256.h"
#include "utils/http_status_text.h"
#include "utils/random.h"
#include "utils/sha256.h"
#include "utils/utf8.h"
#include "webui/maker_origin.h"

namespace tavrelo::telegram {

namespace {

bool is_token_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ':' || c == '_' ||
         c == '-';
}

std::string relay_origin() {
  const auto stored = database::preference_or_none(kRelayUrlKey);
  const std::string_view trimmed = stored ? utf8::trim_white_space(*stored) : std::string_view();
  return trimmed.empty() ? webui::maker_origin() : web_search::join_path(trimmed, "");
}

}  // namespace

bool is_valid_bot_token(std::string_view token) {
  return std::ranges::all_of(token, is_token_char);
}

std::string redact_token(std::string text, std::string_view token) {
  if (!token.empty()) utf8::replace_all(text, token, "<redacted>");
  return text;
}

std::string relay_signing_text(std::string_view time_text, std::string_view nonce, std::string_view method,
                               std::string_view target, std::string_view body) {
  std::string text;
  for (const std::string_view line : {time_text, nonce, method, target}) {
    text.append(line);
    text += '\n';
  }
  return text + sha256_hex(body);
}

std::string_view request_target(std::string_view url) {
  const std::size_t scheme = url.find("://");
  const std::size_t authority = scheme == std::string_view::npos ? 0 : scheme + 3;
  const std::size_t target = url.find_first_of("/?", authority);
  return target == std::string_view::npos ? std::string_view("/") : url.substr(target);
}

RelayClient::RelayClient(std::string origin, std::string key, std::string time_text,
                         std::chrono::seconds timeout)
    : origin_(std::move(origin)), key_(std::move(key)), time_text_(std::move(time_text)), timeout_(timeout) {}

RelayClient::~RelayClient() {
  OPENSSL_cleanse(key_.data(), key_.size());
}

std::string RelayClient::bot_url(std::string_view token, std::string_view tail) const {
  std::string url = origin_ + "/bot";
  url.append(token);
  url.append(tail);
  return url;
}

std::string RelayClient::file_url(std::string_view token, std::string_view file_path) const {
  std::string url = origin_ + "/file/bot";
  url.append(token);
  url += '/';
  url.append(file_path);
  return url;
}

http::Request RelayClient::request(std::string method, std::string url, std::string body) const {
  std::array<std::uint8_t, 16> nonce_bytes{};
  fill_secure_random(nonce_bytes);
  const std::string nonce = to_hex(nonce_bytes);
  const std::string signature =
      hmac_sha256_hex(key_, relay_signing_text(time_text_, nonce, method, request_target(url), body));
  http::Request request{.method = std::move(method),
                        .url = std::move(url),
                        .headers = {{std::string(kTimeHeader), time_text_},
                                    {std::string(kNonceHeader), nonce},
                                    {std::string(kSignHeader), signature}}};
  request.body = std::move(body);
  request.connect_timeout = timeout_;
  request.total_timeout = timeout_;
  request.abort = abort_;
  return request;
}

Result<http::Response> RelayClient::get(std::string url, std::size_t max_body_bytes) const {
  http::Request get = request("GET", std::move(url), {});
  get.max_body_bytes = max_body_bytes;
  return http::send(get);
}

Result<http::Response> RelayClient::post(std::string url, std::string content_type, std::string body) const {
  http::Request post = request("POST", std::move(url), std::move(body));
  post.headers.push_back({"Content-Type", std::move(content_type)});
  return http::send(post);
}

Result<RelayClient> build_relay_client(std::chrono::seconds timeout, const Clock& clock) {
  std::string origin = relay_origin();
  if (web_search::key_transport_refusal(origin)) return Error("Telegram relay address must use https");
  const auto key = database::preference_or_none(kRelayKeyKey);
  if (!key || key->empty()) return Error("Telegram relay key is not configured");
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(clock.now().time_since_epoch()).count();
  if (seconds < 0) return Error("time went backwards: the clock is set before 1970");
  return RelayClient(std::move(origin), std::move(*key), std::to_string(seconds), timeout);
}

Status judge_send(const Result<http::Response>& answer) {
  if (!answer) return Error("Network error: " + answer.error_text());
  if (answer->status >= 200 && answer->status <= 299) return {};
  return Error("Telegram API error: " + http::describe_status(answer->status) + " - " + answer->body);
}

}  // namespace tavrelo::telegram
