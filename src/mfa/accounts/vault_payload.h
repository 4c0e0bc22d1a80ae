#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "utils/json_record.h"
#include "utils/result.h"

// The password side of an account: what "vault_payload_" + uuid protects, stored whole as compact
// JSON with every key written in declaration order.
namespace tavrelo::mfa {

struct PasskeyData {
  std::string credential_id;
  std::string rp_id;
  std::optional<std::string> user_handle;
  std::optional<std::string> user_name;
  std::string public_key;
  std::optional<std::string> private_key;
  std::uint32_t sign_count = 0;
  std::int64_t created_at = 0;
};

// The program stores the members named "_encrypted" as the pages send them: the whole payload is
// protected as one unit.
struct CustomField {
  std::string name;
  std::string value_encrypted;
  std::string field_type;
};

struct PasswordHistoryEntry {
  std::string password_encrypted;
  std::int64_t changed_at = 0;
};

struct VaultSecretPayload {
  std::optional<std::string> password;
  std::optional<std::string> totp_secret;
  std::optional<std::string> notes;
  std::optional<PasskeyData> passkey;
  std::vector<CustomField> custom_fields;
  std::vector<PasswordHistoryEntry> password_history;
};

std::string payload_json_text(const VaultSecretPayload& payload);
// The JSON reader's own message on failure (unknown keys are skipped, a repeated key refused).
Result<VaultSecretPayload> parse_payload_json(std::string_view text);

}  // namespace tavrelo::mfa

namespace tavrelo::json {

template <>
struct RecordTraits<mfa::PasskeyData> {
  using R = mfa::PasskeyData;
  static constexpr std::string_view name = "PasskeyData";
  static auto fields() {
    return std::make_tuple(field("credential_id", &R::credential_id), field("rp_id", &R::rp_id),
                           field("user_handle", &R::user_handle), field("user_name", &R::user_name),
                           field("public_key", &R::public_key), field("private_key", &R::private_key),
                           defaulted_field("sign_count", &R::sign_count),
                           field("created_at", &R::created_at));
  }
};

template <>
struct RecordTraits<mfa::CustomField> {
  using R = mfa::CustomField;
  static constexpr std::string_view name = "CustomField";
  static auto fields() {
    return std::make_tuple(field("name", &R::name), field("value_encrypted", &R::value_encrypted),
                           field("field_type", &R::field_type));
  }
};

template <>
struct RecordTraits<mfa::PasswordHistoryEntry> {
  using R = mfa::PasswordHistoryEntry;
  static constexpr std::string_view name = "PasswordHistoryEntry";
  static auto fields() {
    return std::make_tuple(field("password_encrypted", &R::password_encrypted),
                           field("changed_at", &R::changed_at));
  }
};

template <>
struct RecordTraits<mfa::VaultSecretPayload> {
  using R = mfa::VaultSecretPayload;
  static constexpr std::string_view name = "VaultSecretPayload";
  static auto fields() {
    return std::make_tuple(field("password", &R::password), field("totp_secret", &R::totp_secret),
                           field("notes", &R::notes), field("passkey", &R::passkey),
                           defaulted_field("custom_fields", &R::custom_fields),
                           defaulted_field("password_history", &R::password_history));
  }
};

}  // namespace tavrelo::json
