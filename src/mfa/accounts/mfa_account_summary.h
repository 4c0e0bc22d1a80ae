#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "utils/json_record.h"

// One account as the one-time-password pages, the menus and the assistant list it.
namespace tavrelo::mfa {

struct MfaAccountSummary {
  std::string uuid;
  std::string alias;
  std::optional<std::string> issuer;
  std::string account_name;
  std::int64_t usage_count = 0;
  std::optional<std::int64_t> last_used_at;
  std::int64_t created_at = 0;
  bool is_healthy = false;
  std::optional<std::string> username;
  std::optional<std::string> url;
  bool has_password = false;
  bool has_mfa = false;
};

// One loaded list, shared read-only by the cache and its readers so that a cached read copies nothing.
using MfaAccountList = std::shared_ptr<const std::vector<MfaAccountSummary>>;

}  // namespace tavrelo::mfa

namespace tavrelo::json {

template <>
struct RecordTraits<mfa::MfaAccountSummary> {
  using R = mfa::MfaAccountSummary;
  static constexpr std::string_view name = "MfaAccountSummary";
  static auto fields() {
    return std::make_tuple(field("uuid", &R::uuid), field("alias", &R::alias), field("issuer", &R::issuer),
                           field("account_name", &R::account_name), field("usage_count", &R::usage_count),
                           field("last_used_at", &R::last_used_at), field("created_at", &R::created_at),
                           field("is_healthy", &R::is_healthy), field("username", &R::username),
                           field("url", &R::url), field("has_password", &R::has_password),
                           field("has_mfa", &R::has_mfa));
  }
};

}  // namespace tavrelo::json
