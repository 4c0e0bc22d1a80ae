#include "database/analytics/analytics_cleanup.h"

namespace tavrelo::database {

Status delete_analytics_by_feature(Connection& connection, AnalyticsFeature feature) {
  TAVRELO_ASSIGN_OR_RETURN(Statement statement,
                           connection.prepare("DELETE FROM analytics_events WHERE feature = ?1"));
  TAVRELO_TRY(statement.bind_text(1, analytics_feature_as_str(feature)));
  return statement.run();
}

}  // namespace tavrelo::database
