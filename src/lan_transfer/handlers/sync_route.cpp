#include "lan_transfer/handlers/sync_route.h"

#include "lan_transfer/crypto/lan_identity.h"
#include "lan_transfer/handlers/http_reply.h"
#include "lan_transfer/handlers/lan_routes.h"
#include "lan_transfer/pairing/trusted_peers.h"
#include "lan_transfer/sync/sync_merge.h"
#include "lan_transfer/sync/sync_sequence.h"
#include "utils/base64.h"
#include "utils/log.h"

namespace tavrelo::lan_transfer {

namespace {

// The reader quotes offending string values; those are snippet texts, which never reach the log.
std::string without_quoted_values(std::string_view text) {
  std::string out;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') {
      out += quoted ? "\"" : "\"…";
      quoted = !quoted;
    } else if (!quoted) {
      out += c;
    }
  }
  return out;
}

}  // namespace

Status process_sync_payload(const EncryptedSyncPayload& envelope) {
  TAVRELO_TRY(require_trusted_peer(envelope.sender_public_key));
  // The identity's read lock is held through the merge.
  return lan_identity_slot().with_identity([&](const LocalLanIdentity& identity) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(const PayloadKey key,
                             derive_peer_shared_key(identity, envelope.sender_public_key));
    auto sealed = base64_decode(envelope.payload_b64);
    if (!sealed) return Error("Invalid base64 payload: " + sealed.error_text());
    TAVRELO_ASSIGN_OR_RETURN(const Bytes plaintext, decrypt_lan_payload(key, *sealed));
    auto message = parse_sync_message(
        std::string_view(reinterpret_cast<const char*>(plaintext.data()), plaintext.size()));
    if (!message) return Error("Invalid JSON inside payload: " + without_quoted_values(message.error_text()));
    if (!message->sequence) return Error(std::string(kSyncSequenceMissing));
    TAVRELO_TRY(claim_sync_sequence(envelope.sender_public_key, *message->sequence));
    TAVRELO_TRY(merge_sync_message(*message));
    return {};
  });
}

std::string receive_sync_payload(std::string_view body) {
  auto envelope = parse_encrypted_sync_payload(body);
  if (!envelope) return http_reply(400, "Invalid payload");
  const Status synced = process_sync_payload(*envelope);
  if (!synced.ok()) {
    log::error(kHandlersLogTarget, std::string(kSyncErrorPrefix) + synced.error_text());
    return http_reply(400, "Sync Failed");
  }
  return http_reply(200, "Synced");
}

}  // namespace tavrelo::lan_transfer
