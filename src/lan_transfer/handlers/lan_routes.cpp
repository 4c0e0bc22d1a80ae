#include "lan_transfer/handlers/lan_routes.h"

#include <openssl/crypto.h>

#include <algorithm>

#include "database/lan_token_rule.h"
#include "database/preference_store.h"
#include "lan_transfer/handlers/clipboard_routes.h"
#include "lan_transfer/handlers/http_reply.h"
#include "lan_transfer/handlers/sync_route.h"
#include "utils/sha256.h"

namespace tavrelo::lan_transfer {

namespace {

constexpr std::string_view kTokenHeader = "x-tavrelo-token";

bool is_post_to(const LanRequest& head, std::string_view path) {
  return head.method == "POST" && head.path == path;
}

// Digests of equal length compared in constant time: neither the content nor the length of the
// token shows in the time taken.
bool same_token(std::string_view offered, std::string_view expected) {
  Sha256 offered_hash, expected_hash;
  const Sha256::Digest a = offered_hash.update(offered).finish();
  const Sha256::Digest b = expected_hash.update(expected).finish();
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

TokenCheck check_request_token(const LanRequest& head) {
  const auto token = database::fetch_preference("sync_lan_token");
  // A short token is guessed over the network in hours: the server does not take one at all.
  if (!token.ok() || !token->has_value() || (*token)->size() < database::kMinimumLanTokenLength)
    return TokenCheck::NotConfigured;
  return same_token(head.header(kTokenHeader).value_or(""), **token) ? TokenCheck::Accepted
                                                                     : TokenCheck::Refused;
}

std::string token_refusal_reply(TokenCheck check) {
  return check == TokenCheck::NotConfigured ? http_reply(403, "Token not configured")
                                            : http_reply(401, "Unauthorized");
}

std::size_t body_bytes_to_read(const LanRequest& head) {
  std::size_t limit = 0;
  if (is_post_to(head, "/clipboard")) limit = kClipboardBodyLimit;
  if (is_post_to(head, "/p2p/sync")) limit = kSyncBodyLimit;
  return static_cast<std::size_t>(std::min<std::uint64_t>(head.content_length, limit));
}

std::string respond_to_lan_request(const ReceivedRequest& request) {
  const LanRequest& head = request.head;
  if (head.method == "GET" && head.path == "/ping") return http_reply(200, "pong");
  if (head.method == "GET" && head.path == "/clipboard") return json_reply(serve_clipboard_entries());
  const bool clipboard = is_post_to(head, "/clipboard");
  if (!clipboard && !is_post_to(head, "/p2p/sync")) return http_reply(404, "Not found");
  if (!request.body_complete) return http_reply(400, "Body read error");
  return clipboard ? import_clipboard_entry(request.body) : receive_sync_payload(request.body);
}

bool lan_sync_enabled() {
  const auto enabled = database::fetch_preference("sync_lan_enabled");
  return enabled.ok() && enabled->has_value() && **enabled == "true";
}

std::string sync_disabled_reply() {
  return http_reply(503, "LAN sync disabled");
}

}  // namespace tavrelo::lan_transfer
