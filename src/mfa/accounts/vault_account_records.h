#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "mfa/accounts/vault_payload.h"
#include "utils/json_record.h"

// The vault account commands' records. Requests are read by exact key (letter case counts), or
// as an array of one value per key in key order; nothing in them is trimmed or limited.
namespace tavrelo::mfa {

struct VaultAddRequest {
  std::string alias;
  std::optional<std::string> issuer;
  std::string account_name;
  std::int32_t cipher_type = 1;
  std::optional<std::string> username;
  std::optional<std::string> url;
  std::int32_t uri_match_type = 0;
  std::int32_t reprompt = 0;
  bool is_favorite = false;
  VaultSecretPayload payload;
};

// Replaces the account's columns and its whole payload; its key `uuid` comes first.
struct VaultUpdateRequest : VaultAddRequest {
  std::string uuid;
};

struct VaultAccountSummary {
  std::string uuid;
  std::string alias;
  std::optional<std::string> issuer;
  std::string account_name;
  std::int32_t cipher_type = 1;
  std::optional<std::string> username;
  std::optional<std::string> url;
  std::int32_t uri_match_type = 0;
  bool has_password = false;
  bool has_mfa = false;
  bool is_favorite = false;
  std::int32_t reprompt = 0;
  std::int32_t usage_count = 0;
  std::optional<std::int64_t> last_used_at;
  std::int64_t created_at = 0;
  bool is_healthy = false;
  bool is_trashed = false;
};

struct VaultAccountsPage {
  std::vector<VaultAccountSummary> items;
  std::uint64_t total_count = 0;
  bool has_more = false;
  std::int64_t page_offset = 0;
};

}  // namespace tavrelo::mfa

namespace tavrelo::json {

// The ten keys both requests share, in their order.
inline auto vault_request_fields() {
  using R = mfa::VaultAddRequest;
  return std::make_tuple(field("alias", &R::alias), field("issuer", &R::issuer),
                         field("account_name", &R::account_name), field("cipher_type", &R::cipher_type),
                         field("username", &R::username), field("url", &R::url),
                         field("uri_match_type", &R::uri_match_type), field("reprompt", &R::reprompt),
                         field("is_favorite", &R::is_favorite), field("payload", &R::payload));
}

template <>
struct RecordTraits<mfa::VaultAddRequest> {
  static constexpr std::string_view name = "VaultAddRequest";
  static auto fields() { return vault_request_fields(); }
};

template <>
struct RecordTraits<mfa::VaultUpdateRequest> {
  static constexpr std::string_view name = "VaultUpdateRequest";
  static auto fields() {
    return std::tuple_cat(std::make_tuple(field("uuid", &mfa::VaultUpdateRequest::uuid)),
                          vault_request_fields());
  }
};

template <>
struct RecordTraits<mfa::VaultAccountSummary> {
  using R = mfa::VaultAccountSummary;
  static constexpr std::string_view name = "VaultAccountSummary";
  static auto fields() {
    return std::make_tuple(field("uuid", &R::uuid), field("alias", &R::alias), field("issuer", &R::issuer),
                           field("account_name", &R::account_name), field("cipher_type", &R::cipher_type),
                           field("username", &R::username), field("url", &R::url),
                           field("uri_match_type", &R::uri_match_type),
                           field("has_password", &R::has_password), field("has_mfa", &R::has_mfa),
                           field("is_favorite", &R::is_favorite), field("reprompt", &R::reprompt),
                           field("usage_count", &R::usage_count), field("last_used_at", &R::last_used_at),
                           field("created_at", &R::created_at), field("is_healthy", &R::is_healthy),
                           field("is_trashed", &R::is_trashed));
  }
};

template <>
struct RecordTraits<mfa::VaultAccountsPage> {
  using R = mfa::VaultAccountsPage;
  static constexpr std::string_view name = "VaultAccountsPage";
  static auto fields() {
    return std::make_tuple(field("items", &R::items), field("total_count", &R::total_count),
                           field("has_more", &R::has_more), field("page_offset", &R::page_offset));
  }
};

}  // namespace tavrelo::json
