#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/clock.h"
#include "utils/json.h"
#include "utils/result.h"

namespace tavrelo::video_search {

// One video found by the maker's search relay.
struct VideoSearchResult {
  std::string video_id;
  std::string title;
  std::string channel_title;
  std::string thumbnail_url;
};

// {videoId, title, channelTitle, thumbnailUrl} per video, in order.
Json to_json(const std::vector<VideoSearchResult>& videos);

// Settings of the relay: its address (an https default on the maker's host) and the key it
// shares with the program (a protected secret; nothing is built in).
inline constexpr std::string_view kRelayUrlKey = "youtube_search_relay_url";
inline constexpr std::string_view kRelayKeyKey = "youtube_search_relay_key";
inline constexpr std::string_view kTimeHeader = "X-Tavrelo-YT-Search-Time";
inline constexpr std::string_view kSignHeader = "X-Tavrelo-YT-Search-Sign";

struct VideoSearchTimings {
  Clock* clock = nullptr;  // the process clock when null; also the source of the signed time
  Clock::Duration total_limit = std::chrono::seconds(6);
  std::chrono::milliseconds request_timeout{5'000};
};

// The signature of a time text: HMAC-SHA256 under the key, in lower-case hexadecimal.
std::string sign_request_time(std::string_view key, std::string_view time_text);

// Asks the relay for up to `max_results` (default 8, bounded to 1..10) videos for the trimmed
// query; a blank query gives none without a request. The whole search is bounded by the total
// limit. Without a configured key it fails before anything is sent.
Result<std::vector<VideoSearchResult>> search_videos(std::string_view query,
                                                     std::optional<std::uint64_t> max_results,
                                                     const VideoSearchTimings& timings = {});

}  // namespace tavrelo::video_search
