#include "lan_transfer/pairing/trusted_peers.h"

#include <sqlite3.h>

#include "database/shared_connection.h"
#include "utils/rfc3339.h"

namespace tavrelo::lan_transfer {

namespace {

constexpr std::string_view kUpsertPeer =
    "INSERT INTO trusted_peers (public_key, name, ip, last_seen, added_at) VALUES (?1, ?2, ?3, ?4, ?5)\n"
    "         ON CONFLICT(public_key) DO UPDATE SET name=excluded.name, ip=excluded.ip, "
    "last_seen=excluded.last_seen";

bool is_text_or_null(const database::Statement& row, int column) {
  const int type = row.column_type(column);
  return type == SQLITE_TEXT || type == SQLITE_NULL;
}

std::optional<TrustedPeer> read_peer_row(const database::Statement& row) {
  if (row.column_type(0) != SQLITE_TEXT || row.column_type(1) != SQLITE_TEXT || !is_text_or_null(row, 2) ||
      !is_text_or_null(row, 3) || row.column_type(4) != SQLITE_TEXT)
    return std::nullopt;
  return TrustedPeer{row.column_text(0), row.column_text(1), row.column_optional_text(2),
                     row.column_optional_text(3), row.column_text(4)};
}

}  // namespace

Status add_trusted_peer(std::string_view public_key, std::string_view name,
                        const std::optional<std::string>& ip) {
  return database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
    const std::string now = now_rfc3339();
    TAVRELO_ASSIGN_OR_RETURN(database::Statement statement, connection.prepare(kUpsertPeer));
    TAVRELO_TRY(statement.bind_text(1, public_key));
    TAVRELO_TRY(statement.bind_text(2, name));
    TAVRELO_TRY(statement.bind_optional_text(3, ip));
    TAVRELO_TRY(statement.bind_text(4, now));
    TAVRELO_TRY(statement.bind_text(5, now));
    return statement.run();
  });
}

Status remove_trusted_peer(std::string_view public_key) {
  return database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(database::Statement statement,
                             connection.prepare("DELETE FROM trusted_peers WHERE public_key = ?1"));
    TAVRELO_TRY(statement.bind_text(1, public_key));
    return statement.run();
  });
}

Result<std::vector<TrustedPeer>> list_trusted_peers() {
  return database::shared_connection().with_connection(
      [](database::Connection& connection) -> Result<std::vector<TrustedPeer>> {
        TAVRELO_ASSIGN_OR_RETURN(
            database::Statement statement,
            connection.prepare("SELECT public_key, name, ip, last_seen, added_at FROM trusted_peers"));
        std::vector<TrustedPeer> peers;
        while (true) {
          TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
          if (!has_row) break;
          if (auto peer = read_peer_row(statement)) peers.push_back(std::move(*peer));
        }
        return peers;
      });
}

Status require_trusted_peer(std::string_view public_key) {
  return database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(database::Statement statement,
                             connection.prepare("SELECT COUNT(*) FROM trusted_peers WHERE public_key = ?1"));
    TAVRELO_TRY(statement.bind_text(1, public_key));
    TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
    if (!has_row || statement.column_int64(0) <= 0) return Error(std::string(kPeerNotTrusted));
    return {};
  });
}

}  // namespace tavrelo::lan_transfer
