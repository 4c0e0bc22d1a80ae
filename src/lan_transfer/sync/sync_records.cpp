#include "lan_transfer/sync/sync_records.h"

#include "utils/json_record.h"

namespace tavrelo::json {

template <>
struct RecordTraits<lan_transfer::SyncGroup> {
  using R = lan_transfer::SyncGroup;
  static constexpr std::string_view name = "SyncGroup";
  static auto fields() {
    return std::make_tuple(field("uuid", &R::uuid), field("name", &R::name),
                           field("description", &R::description), field("logical_clock", &R::logical_clock),
                           field("is_deleted", &R::is_deleted));
  }
};

template <>
struct RecordTraits<lan_transfer::SyncSnippet> {
  using R = lan_transfer::SyncSnippet;
  static constexpr std::string_view name = "SyncSnippet";
  static auto fields() {
    // `group_id` may be missing or null in an object; in the array form every position is required.
    return std::make_tuple(field("uuid", &R::uuid), field("name", &R::name), field("keyword", &R::keyword),
                           field("snippet", &R::snippet), field("group_id", &R::group_id),
                           field("logical_clock", &R::logical_clock), field("is_deleted", &R::is_deleted));
  }
};

template <>
struct RecordTraits<lan_transfer::SyncMessage> {
  using R = lan_transfer::SyncMessage;
  static constexpr std::string_view name = "SyncMessage";
  static auto fields() {
    return std::make_tuple(field("groups", &R::groups), field("snippets", &R::snippets),
                           defaulted_field("sequence", &R::sequence));
  }
};

template <>
struct RecordTraits<lan_transfer::EncryptedSyncPayload> {
  using R = lan_transfer::EncryptedSyncPayload;
  static constexpr std::string_view name = "EncryptedSyncPayload";
  static auto fields() {
    return std::make_tuple(field("sender_public_key", &R::sender_public_key),
                           field("payload_b64", &R::payload_b64));
  }
};

}  // namespace tavrelo::json

namespace tavrelo::lan_transfer {

std::string write_sync_message(const SyncMessage& message) {
  return json::to_text(json::write_value(message));
}

std::string write_encrypted_sync_payload(const EncryptedSyncPayload& payload) {
  return json::to_text(json::write_value(payload));
}

Result<SyncMessage> parse_sync_message(std::string_view text) {
  return json::read_text<SyncMessage>(text);
}

Result<EncryptedSyncPayload> parse_encrypted_sync_payload(std::string_view text) {
  return json::read_text<EncryptedSyncPayload>(text);
}

}  // namespace tavrelo::lan_transfer
