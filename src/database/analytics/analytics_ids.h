#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "database/analytics/analytics_event.h"

namespace tavrelo::database {

inline constexpr std::array<std::string_view, 12> kOpaqueSourceKinds{
    "snippet", "clipboard", "chat", "companion", "search", "tracker",
    "journal", "day",       "ui",   "legacy",    "mfa",    "speech",
};

inline constexpr std::size_t kMaxSourceIdBytes = 128;

// kind + ":" + the lower-case hex SHA-256 of the raw id: identifies an item without its content.
std::string opaque_source_id(std::string_view kind, std::string_view raw_id);

// True when `source_id` is kind ":" rest, at most 128 bytes, with a known kind and a non-empty
// rest of ASCII letters, digits, "-", "." and "_".
bool is_opaque_source_id(std::string_view source_id);

// Whether a text touches a customer-support topic: ASCII-lower-cased substring match against the
// support vocabulary, without regard to word boundaries.
bool detect_support_context(std::string_view text);

// "analytics:" + SHA-256 hex of feature, action, source and occurred_at, each followed by a NUL;
// an absent and an empty source give the same identifier.
std::string derive_analytics_event_id(AnalyticsFeature feature, AnalyticsAction action,
                                      const std::optional<std::string>& source_id, std::string_view occurred_at);

}  // namespace tavrelo::database
