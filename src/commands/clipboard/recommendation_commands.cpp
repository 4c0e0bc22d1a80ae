#include "commands/clipboard/recommendation_commands.h"

#include <string>

#include "clipboard/recommendations/recommendation_queries.h"

namespace tavrelo::commands {

namespace {

namespace recommendations = clipboard::recommendations;

Json recommendation_json(const recommendations::SnippetRecommendation& row) {
  return {{"cluster_hash", row.cluster_hash},
          {"representative_text", row.representative_text},
          {"occurrence_count", row.occurrence_count},
          {"is_dismissed", row.is_dismissed},
          {"created_at", row.created_at},
          {"last_seen_at", row.last_seen_at}};
}

Result<Json> get_recommendations(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(const auto open, recommendations::open_recommendations());
  Json list = Json::array();
  for (const auto& row : open) list.push_back(recommendation_json(row));
  return list;
}

Result<Json> dismiss_recommendation(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string cluster_hash, call.args.required<std::string>("clusterHash"));
  TAVRELO_TRY(recommendations::dismiss_recommendation(cluster_hash));
  return Json(nullptr);
}

}  // namespace

void register_recommendation_commands(CommandRegistry& registry) {
  registry.add("get_recommendations_cmd", get_recommendations);
  registry.add("dismiss_recommendation_cmd", dismiss_recommendation);
}

}  // namespace tavrelo::commands
