#include "database/analytics/analytics_ids.h"

#include <algorithm>

#include "utils/ascii.h"
#include "utils/sha256.h"

namespace tavrelo::database {

namespace {

constexpr std::array<std::string_view, 26> kSupportContextTerms{
    "customer",   "support",          "ticket",   "case",     "refund",    "return",
    "complaint",  "escalation",       "sla",      "csat",     "follow up", "follow-up",
    "resolution", "help desk",        "helpdesk", "service request",       "pelanggan",
    "dukungan",   "tiket",            "kasus",    "pengembalian dana",     "keluhan",
    "eskalasi",   "tindak lanjut",    "penyelesaian",         "layanan pelanggan",
};

bool is_source_rest_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_';
}

}  // namespace

std::string opaque_source_id(std::string_view kind, std::string_view raw_id) {
  return std::string(kind) + ":" + sha256_hex(raw_id);
}

bool is_opaque_source_id(std::string_view source_id) {
  if (source_id.size() > kMaxSourceIdBytes) return false;
  const auto colon = source_id.find(':');
  if (colon == std::string_view::npos) return false;
  const auto kind = source_id.substr(0, colon);
  const auto rest = source_id.substr(colon + 1);
  return std::ranges::find(kOpaqueSourceKinds, kind) != kOpaqueSourceKinds.end() && !rest.empty() &&
         std::ranges::all_of(rest, is_source_rest_character);
}

bool detect_support_context(std::string_view text) {
  const std::string lowered = ascii::lower(text);
  return std::ranges::any_of(kSupportContextTerms,
                             [&](std::string_view term) { return lowered.find(term) != std::string::npos; });
}

std::string derive_analytics_event_id(AnalyticsFeature feature, AnalyticsAction action,
                                      const std::optional<std::string>& source_id, std::string_view occurred_at) {
  constexpr std::string_view kSeparator("\0", 1);
  Sha256 digest;
  digest.update(analytics_feature_as_str(feature)).update(kSeparator);
  digest.update(analytics_action_as_str(action)).update(kSeparator);
  digest.update(source_id.value_or(std::string())).update(kSeparator);
  digest.update(occurred_at).update(kSeparator);
  return "analytics:" + digest.finish_hex();
}

}  // namespace tavrelo::database
