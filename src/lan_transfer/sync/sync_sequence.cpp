#include "lan_transfer/sync/sync_sequence.h"

#include <atomic>
#include <chrono>
#include <string>

#include "database/shared_connection.h"

namespace tavrelo::lan_transfer {

namespace {

constexpr std::string_view kClaim =
    "INSERT INTO sync_peer_sequences (public_key, last_sequence) VALUES (?1, ?2)\n"
    "ON CONFLICT(public_key) DO UPDATE SET last_sequence = excluded.last_sequence\n"
    "WHERE excluded.last_sequence > sync_peer_sequences.last_sequence";

std::atomic<std::int64_t> last_given{0};

}  // namespace

std::int64_t next_sync_sequence() {
  const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
  std::int64_t last = last_given.load();
  std::int64_t next = 0;
  do {
    next = std::max(now, last + 1);
  } while (!last_given.compare_exchange_weak(last, next));
  return next;
}

Status claim_sync_sequence(std::string_view sender_public_key, std::int64_t sequence) {
  return database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(database::Statement statement, connection.prepare(kClaim));
    TAVRELO_TRY(statement.bind_text(1, sender_public_key));
    TAVRELO_TRY(statement.bind_int64(2, sequence));
    TAVRELO_TRY(statement.run());
    if (connection.changes() != 1) return Error(std::string(kSyncSequenceReplayed));
    return {};
  });
}

}  // namespace tavrelo::lan_transfer
