#include "commands/speech/speech_statistics_commands.h"

#include "speech/statistics/personalization_report.h"
#include "speech/statistics/speech_statistics.h"
#include "speech/statistics/tts_statistics.h"

namespace tavrelo::commands {

namespace {

Result<Json> speech_get_statistics(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const auto range, call.args.optional<std::string>("range"));
  TAVRELO_ASSIGN_OR_RETURN(const auto statistics,
                           speech::compute_speech_statistics(speech::normalize_stats_range(range)));
  return json::write_value(statistics);
}

Result<Json> speech_get_tts_statistics(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const auto range, call.args.optional<std::string>("range"));
  TAVRELO_ASSIGN_OR_RETURN(const auto statistics,
                           speech::compute_tts_statistics(speech::normalize_stats_range(range)));
  return speech::to_json(statistics);
}

Result<Json> speech_get_personalization_report(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(const auto report, speech::compute_personalization_report());
  return json::write_value(report);
}

}  // namespace

void register_speech_statistics_commands(CommandRegistry& registry) {
  registry.add("speech_get_statistics", speech_get_statistics);
  registry.add("speech_get_tts_statistics", speech_get_tts_statistics);
  registry.add("speech_get_personalization_report", speech_get_personalization_report);
}

}  // namespace tavrelo::commands
