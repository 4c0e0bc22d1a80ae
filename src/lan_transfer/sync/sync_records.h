#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/result.h"

// The records of a snippet sync between two devices: the message of groups and snippets, and the
// envelope that carries it sealed. Keys are snake_case, written in field order as compact JSON;
// reading is strict (one value, objects or arrays of the values in field order, no repeated
// keys, unknown keys skipped).
namespace tavrelo::lan_transfer {

struct SyncGroup {
  std::string uuid;
  std::string name;
  std::string description;
  std::int64_t logical_clock = 0;
  bool is_deleted = false;

  bool operator==(const SyncGroup&) const = default;
};

struct SyncSnippet {
  std::string uuid;
  std::string name;
  std::string keyword;
  std::string snippet;
  std::optional<std::string> group_id;  // written as null when absent
  std::int64_t logical_clock = 0;
  bool is_deleted = false;

  bool operator==(const SyncSnippet&) const = default;
};

struct SyncMessage {
  std::vector<SyncGroup> groups;
  std::vector<SyncSnippet> snippets;
  // Grows with every message a device sends; the receiver refuses one it has seen, or an older
  // one, from the same sender, so that a captured message cannot be brought back. Sealed with the
  // rest; senders that do not write it are refused.
  std::optional<std::int64_t> sequence;

  bool operator==(const SyncMessage&) const = default;
};

// The body of POST "/p2p/sync": the sender's public key text and the sealed message in base64.
struct EncryptedSyncPayload {
  std::string sender_public_key;
  std::string payload_b64;

  bool operator==(const EncryptedSyncPayload&) const = default;
};

std::string write_sync_message(const SyncMessage& message);
std::string write_encrypted_sync_payload(const EncryptedSyncPayload& payload);

Result<SyncMessage> parse_sync_message(std::string_view text);
Result<EncryptedSyncPayload> parse_encrypted_sync_payload(std::string_view text);

}  // namespace tavrelo::lan_transfer
