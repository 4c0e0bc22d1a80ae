#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "database/analytics/analytics_event.h"
#include "utils/result.h"

namespace tavrelo::assistant {

inline constexpr std::string_view kAiFeatureInvalid = "ANALYTICS_AI_FEATURE_INVALID";

// One answered or failed turn of the assistant chat or the companion, as the ledger keeps it:
// the source is hashed, the texts only counted.
struct AiFeatureTurn {
  database::AnalyticsFeature feature = database::AnalyticsFeature::AiChat;
  std::string_view source_text;  // empty: the prompt stands in
  std::string_view prompt_text;
  std::optional<std::string_view> reply_text;
  bool success = false;
  std::int64_t elapsed_ms = 0;
  database::AnalyticsSurface surface = database::AnalyticsSurface::AiChat;
};

// Records the turn through the shared connection's lock. Only `AiChat` and `AiCompanion` are
// turn features; any other fails with "ANALYTICS_AI_FEATURE_INVALID" and records nothing.
Status record_ai_feature_event(const AiFeatureTurn& turn);

}  // namespace tavrelo::assistant
