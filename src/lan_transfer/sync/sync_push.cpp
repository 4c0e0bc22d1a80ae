#include "lan_transfer/sync/sync_push.h"

#include <arpa/inet.h>

#include <vector>

#include "clipboard/peers/peer_address.h"
#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "lan_transfer/crypto/lan_identity.h"
#include "lan_transfer/pairing/trusted_peers.h"
#include "lan_transfer/sync/sync_merge.h"
#include "lan_transfer/sync/sync_sequence.h"
#include "utils/base64.h"
#include "utils/http_client.h"
#include "utils/http_status_text.h"
#include "utils/log.h"
#include "utils/threads/runtime.h"

namespace tavrelo::lan_transfer {

namespace {

using database::Connection;
using database::Statement;

constexpr std::string_view kTokenHeader = "X-Tavrelo-Token";

std::string peer_sync_url(const PushTarget& target) {
  return "http://" + target.peer_ip + ":" + std::to_string(target.peer_port) + "/p2p/sync";
}

bool has_text(const Statement& row, std::initializer_list<int> columns) {
  for (int column : columns)
    if (row.column_is_null(column)) return false;
  return true;
}

Result<std::vector<SyncGroup>> read_synced_groups(Connection& connection) {
  TAVRELO_ASSIGN_OR_RETURN(
      Statement statement,
      connection.prepare(
          "SELECT uuid, name, description, logical_clock, is_deleted FROM groups WHERE sync_enabled = 1"));
  std::vector<SyncGroup> groups;
  while (true) {
    TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
    if (!has_row) break;
    if (!has_text(statement, {0, 1, 2})) continue;
    groups.push_back({statement.column_text(0), statement.column_text(1), statement.column_text(2),
                      statement.column_int64(3), statement.column_int64(4) > 0});
  }
  return groups;
}

Result<std::vector<SyncSnippet>> read_snippets_of(Connection& connection,
                                                  const std::vector<SyncGroup>& groups) {
  std::vector<SyncSnippet> snippets;
  if (groups.empty()) return snippets;
  // One parameter per group: the count of synced groups is bounded by SQLite's parameter limit.
  std::string sql =
      "SELECT uuid, name, keyword, snippet, group_id, logical_clock, is_deleted \n"
      "         FROM snippets WHERE group_id IN (";
  for (std::size_t i = 0; i < groups.size(); ++i) sql += i == 0 ? "?" : ",?";
  sql += ")";
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(sql));
  for (std::size_t i = 0; i < groups.size(); ++i)
    TAVRELO_TRY(statement.bind_text(static_cast<int>(i + 1), groups[i].uuid));
  while (true) {
    TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
    if (!has_row) break;
    if (!has_text(statement, {0, 1, 2, 3})) continue;
    snippets.push_back({statement.column_text(0), statement.column_text(1), statement.column_text(2),
                        statement.column_text(3), statement.column_optional_text(4),
                        statement.column_int64(5), statement.column_int64(6) > 0});
  }
  return snippets;
}

}  // namespace

Result<SyncMessage> read_synced_library() {
  return database::shared_connection().with_connection([](Connection& connection) -> Result<SyncMessage> {
    SyncMessage message;
    TAVRELO_ASSIGN_OR_RETURN(message.groups, read_synced_groups(connection));
    TAVRELO_ASSIGN_OR_RETURN(message.snippets, read_snippets_of(connection, message.groups));
    return message;
  });
}

Result<EncryptedSyncPayload> seal_sync_message(const SyncMessage& message, std::string_view peer_public_key) {
  const std::string plaintext = write_sync_message(message);
  return lan_identity_slot().with_identity(
      [&](const LocalLanIdentity& identity) -> Result<EncryptedSyncPayload> {
        TAVRELO_ASSIGN_OR_RETURN(const PayloadKey key, derive_peer_shared_key(identity, peer_public_key));
        TAVRELO_ASSIGN_OR_RETURN(const Bytes sealed, encrypt_lan_payload(key, plaintext));
        return EncryptedSyncPayload{encode_public_key_base64(identity), base64_encode(sealed)};
      });
}

Result<std::string> checked_push_address(const PushTarget& target) {
  // The address goes in unchanged, so it must be an address and nothing more: an IPv6 literal
  // without brackets, a name or a path is no address here.
  in_addr parsed{};
  const bool ipv4 = inet_pton(AF_INET, target.peer_ip.c_str(), &parsed) == 1;
  auto ip = ipv4 ? clipboard::private_peer_ip(peer_sync_url(target)) : std::nullopt;
  if (!ip) return Error(std::string(clipboard::kPeerNotOnThePrivateNetwork));
  TAVRELO_TRY(require_trusted_peer(target.peer_public_key));
  return std::move(*ip);
}

Status push_sync_to_peer(const PushTarget& target, std::chrono::milliseconds timeout) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string pinned_ip, checked_push_address(target));
  TAVRELO_ASSIGN_OR_RETURN(SyncMessage message, read_synced_library());
  message.sequence = next_sync_sequence();
  TAVRELO_ASSIGN_OR_RETURN(const EncryptedSyncPayload envelope,
                           seal_sync_message(message, target.peer_public_key));

  http::Request request;
  request.method = "POST";
  request.url = peer_sync_url(target);
  request.pinned_address = pinned_ip;
  const auto token = database::fetch_preference("sync_lan_token");
  request.headers.push_back(
      {std::string(kTokenHeader), token.ok() && token->has_value() ? **token : std::string(), true});
  request.headers.push_back({"Content-Type", "application/json"});
  request.body = write_encrypted_sync_payload(envelope);
  request.total_timeout = timeout;
  request.connect_timeout = timeout;
  request.follow_redirects = false;  // the token must not travel on to another address

  TAVRELO_ASSIGN_OR_RETURN(const http::Response response, http::send(request));
  if (response.status < 200 || response.status > 299)
    return Error(std::string(kPeerRejectedPrefix) + http::describe_status(response.status));
  return {};
}

void spawn_sync_push(PushTarget target) {
  runtime::process_runtime().spawn_blocking([target = std::move(target)](const runtime::AbortHandle&) {
    const Status pushed = push_sync_to_peer(target);
    if (!pushed.ok()) log::error(kSyncLogTarget, std::string(kPushFailedPrefix) + pushed.error_text());
  });
}

}  // namespace tavrelo::lan_transfer
