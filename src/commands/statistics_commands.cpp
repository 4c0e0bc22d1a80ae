#include "commands/statistics_commands.h"

#include <cstdint>

#include "database/analytics/heatmap.h"

namespace tavrelo::commands {

namespace {

Result<Json> get_heatmap_data(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::uint32_t days, call.args.required<std::uint32_t>("days"));
  TAVRELO_ASSIGN_OR_RETURN(auto rows, database::heatmap_data(days));
  Json answer = Json::array();
  for (const auto& row : rows) answer.push_back(Json::array({row.date, row.count}));
  return answer;
}

}  // namespace

void register_statistics_commands(CommandRegistry& registry) {
  registry.add("get_heatmap_data", get_heatmap_data);
}

}  // namespace tavrelo::commands
