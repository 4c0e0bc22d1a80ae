#include "clipboard/peers/peer_exchange.h"

#include <optional>
#include <utility>
#include <vector>

#include "clipboard/history/history_query.h"
#include "clipboard/history/history_store.h"
#include "clipboard/peers/peer_address.h"
#include "clipboard/peers/peer_exchange_record.h"
#include "database/preference_store.h"
#include "sensitive_detector/protection.h"
#include "utils/http_client.h"
#include "utils/http_status_text.h"

namespace tavrelo::clipboard {

namespace {

struct PeerAddress {
  std::string url;
  std::string ip;  // the connection goes here, whatever else the URL might be read to name
  std::string token;
};

std::optional<std::string> non_empty_preference(std::string_view key) {
  auto value = database::preference_or_none(key);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

Result<PeerAddress> configured_peer() {
  auto url = non_empty_preference(kPeerUrlPreference);
  if (!url) return Error(std::string(kNoPeerUrl));
  auto token = non_empty_preference(kLanTokenPreference);
  if (!token) return Error(std::string(kNoLanToken));
  auto ip = private_peer_ip(*url);
  if (!ip) return Error(std::string(kPeerNotOnThePrivateNetwork));
  return PeerAddress{peer_clipboard_url(*url), std::move(*ip), std::move(*token)};
}

http::Request peer_request(const PeerAddress& peer, std::string method, std::chrono::milliseconds timeout) {
  http::Request request;
  request.method = std::move(method);
  request.url = peer.url;
  request.pinned_address = peer.ip;
  request.headers.push_back({std::string(kPeerTokenHeader), peer.token});
  request.connect_timeout = timeout;
  request.total_timeout = timeout;
  request.follow_redirects = false;
  return request;
}

// The answer when the peer took the request with a 2xx status.
Result<http::Response> exchange(const http::Request& request) {
  auto response = http::send(request);
  if (!response.ok()) return Error("Network error: " + response.error_text());
  if (response->status < 200 || response->status > 299)
    return Error("Peer returned " + http::describe_status(response->status));
  return response;
}

Result<ClipboardEntry> pushable_entry(std::int64_t entry_id) {
  // Read as stored: a protected value must be recognised, not opened.
  HistoryPageQuery query;
  query.limit = kPushableEntries;
  query.include_images = true;
  query.decrypt = false;
  TAVRELO_ASSIGN_OR_RETURN(auto entries, list_clipboard_history(query));
  for (auto& entry : entries) {
    if (entry.id != entry_id) continue;
    if (sensitive_detector::is_dpapi_protected(entry.content))
      return Error(protected_entry_refusal(entry_id));
    return std::move(entry);
  }
  return Error("Entry " + std::to_string(entry_id) + " not found");
}

SyncClipboardEntry record_of(ClipboardEntry entry) {
  return {database::preference_or_none(kDeviceIdPreference).value_or(std::string(kUnknownDeviceId)),
          std::move(entry.content),
          std::move(entry.content_type),
          std::move(entry.created_at),
          std::move(entry.source_app),
          std::move(entry.image_data),
          std::move(entry.tags).value_or(std::vector<std::string>{})};
}

}  // namespace

std::string peer_clipboard_url(std::string_view peer_url) {
  while (!peer_url.empty() && peer_url.back() == '/') peer_url.remove_suffix(1);
  return std::string(peer_url) + "/clipboard";
}

std::string protected_entry_refusal(std::int64_t entry_id) {
  return "Entry " + std::to_string(entry_id) + " is protected and is not sent to a peer";
}

Status push_clipboard_to_peer(std::int64_t entry_id, const PeerExchangeLimits& limits) {
  TAVRELO_ASSIGN_OR_RETURN(PeerAddress peer, configured_peer());
  TAVRELO_ASSIGN_OR_RETURN(ClipboardEntry entry, pushable_entry(entry_id));
  http::Request request = peer_request(peer, "POST", limits.push_timeout);
  request.headers.push_back({"Content-Type", "application/json"});
  request.body = write_sync_clipboard_entry(record_of(std::move(entry)), AbsentImageData::kNull);
  TAVRELO_TRY(exchange(request));
  return {};
}

Result<std::int64_t> pull_clipboard_from_peer(const PeerExchangeLimits& limits) {
  TAVRELO_ASSIGN_OR_RETURN(PeerAddress peer, configured_peer());
  http::Request request = peer_request(peer, "GET", limits.pull_timeout);
  request.max_body_bytes = limits.max_pull_body_bytes;
  TAVRELO_ASSIGN_OR_RETURN(http::Response response, exchange(request));
  TAVRELO_ASSIGN_OR_RETURN(auto records, parse_sync_clipboard_entries(response.body));
  if (records.size() > kMaxPullRecords)
    return Error("Peer answered " + std::to_string(records.size()) + " entries; a pull takes at most " +
                 std::to_string(kMaxPullRecords));
  std::int64_t stored = 0;
  for (auto& record : records) {
    // The peer's time, tags and device are not kept: the entry is stamped with this pull.
    const NewClipboardEntry entry{std::move(record.content),
                                  std::move(record.content_type),
                                  std::move(record.source_app),
                                  std::move(record.image_data),
                                  std::nullopt,
                                  std::nullopt};
    if (add_clipboard_entry(entry).ok()) ++stored;
  }
  return stored;
}

}  // namespace tavrelo::clipboard
