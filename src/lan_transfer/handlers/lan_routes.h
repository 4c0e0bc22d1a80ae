#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "lan_transfer/handlers/request_head.h"

// What the LAN server answers one request: the token check on its head (before any body is read),
// then, once the body is in, "/ping", "/clipboard" (GET and POST) and "/p2p/sync" (POST), compared
// exactly.
namespace tavrelo::lan_transfer {

inline constexpr std::size_t kClipboardBodyLimit = std::size_t{4} * 1024 * 1024;
inline constexpr std::size_t kSyncBodyLimit = std::size_t{16} * 1024 * 1024;
inline constexpr std::string_view kHandlersLogTarget = "tavrelo_lib::lan_transfer::handlers";

struct ReceivedRequest {
  LanRequest head;
  std::string body;
  // False when the peer stopped (or the deadline came) before the announced body was complete.
  bool body_complete = true;
};

enum class TokenCheck { Accepted, NotConfigured, Refused };

// Compares the head's "X-Tavrelo-Token" with `sync_lan_token` in constant time. A stored token
// shorter than the pages may set counts as none (403 "Token not configured").
TokenCheck check_request_token(const LanRequest& head);
// 403 "Token not configured" or 401 "Unauthorized".
std::string token_refusal_reply(TokenCheck check);

// How many body bytes the route reads: min(content length, its limit), 0 for bodiless routes.
std::size_t body_bytes_to_read(const LanRequest& head);

// The reply's bytes for a request whose token was accepted. Database work takes the shared connection's lock;
// events go to the pages.
std::string respond_to_lan_request(const ReceivedRequest& request);

// The reply to every connection while `sync_lan_enabled` is not exactly "true".
std::string sync_disabled_reply();
bool lan_sync_enabled();

}  // namespace tavrelo::lan_transfer
