#include "database/analytics/analytics_event.h"

namespace tavrelo::database {

std::string_view analytics_feature_as_str(AnalyticsFeature feature) { return json::variant_name(feature); }

std::string_view analytics_action_as_str(AnalyticsAction action) { return json::variant_name(action); }

std::string_view analytics_outcome_as_str(AnalyticsOutcome outcome) { return json::variant_name(outcome); }

std::string_view analytics_surface_as_str(AnalyticsSurface surface) { return json::variant_name(surface); }

}  // namespace tavrelo::database
