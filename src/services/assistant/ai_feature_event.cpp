#include "services/assistant/ai_feature_event.h"

#include "database/analytics/analytics_ids.h"
#include "database/analytics/analytics_recorder.h"
#include "utils/utf8.h"

namespace tavrelo::assistant {

namespace {

using database::AnalyticsAction;
using database::AnalyticsFeature;

std::optional<std::string_view> source_kind(AnalyticsFeature feature) {
  switch (feature) {
    case AnalyticsFeature::AiChat:
      return "chat";
    case AnalyticsFeature::AiCompanion:
      return "companion";
    default:
      return std::nullopt;
  }
}

}  // namespace

Status record_ai_feature_event(const AiFeatureTurn& turn) {
  const auto kind = source_kind(turn.feature);
  if (!kind) return Error{std::string{kAiFeatureInvalid}};

  const std::string_view source = turn.source_text.empty() ? turn.prompt_text : turn.source_text;
  database::AnalyticsMetrics metrics;
  metrics.quantity = 1;
  metrics.character_count = static_cast<std::int64_t>(utf8::count_chars(turn.prompt_text) +
                                                      utf8::count_chars(turn.reply_text.value_or("")));
  metrics.duration_ms = turn.elapsed_ms;
  metrics.support_context = database::detect_support_context(turn.prompt_text);

  auto recorded = database::track_analytics_event_locked(
      turn.feature, turn.success ? AnalyticsAction::AiTurnCompleted : AnalyticsAction::AiTurnFailed,
      turn.success ? database::AnalyticsOutcome::Success : database::AnalyticsOutcome::Failure,
      database::opaque_source_id(*kind, source), turn.surface, metrics);
  if (!recorded) return recorded.error();
  return {};
}

}  // namespace tavrelo::assistant
