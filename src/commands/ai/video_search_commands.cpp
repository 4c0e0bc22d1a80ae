#include "commands/ai/video_search_commands.h"

#include "services/video_search/video_search.h"

namespace tavrelo::commands {

namespace {

Result<Json> search_youtube_music(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string query, call.args.required<std::string>("query"));
  TAVRELO_ASSIGN_OR_RETURN(auto max_results, call.args.optional<std::uint64_t>("maxResults"));
  TAVRELO_ASSIGN_OR_RETURN(auto videos, video_search::search_videos(query, max_results));
  return video_search::to_json(videos);
}

}  // namespace

void register_video_search_commands(CommandRegistry& registry) {
  registry.add("search_youtube_music_cmd", search_youtube_music);
}

}  // namespace tavrelo::commands
