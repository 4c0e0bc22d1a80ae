#include "services/video_search/video_search.h"

#include <algorithm>

#include "database/preference_store.h"
#include "services/web_search/service_endpoints.h"
#include "utils/hmac_sha256.h"
#include "utils/http_client.h"
#include "utils/http_status_text.h"
#include "utils/json_reader.h"
#include "utils/threads/time_limit.h"
#include "utils/utf8.h"
#include "webui/maker_origin.h"

namespace tavrelo::video_search {

namespace {

constexpr std::uint64_t kDefaultCount = 8;
constexpr std::uint64_t kMaxCount = 10;
constexpr std::size_t kMaxRelayBodyBytes = 1024 * 1024;
constexpr std::string_view kDefaultRelayPath = "/api/youtube-search";

using Videos = std::vector<VideoSearchResult>;

std::string relay_base() {
  auto stored = database::preference_or_none(kRelayUrlKey);
  if (stored && !utf8::trim_white_space(*stored).empty()) return std::string(utf8::trim_white_space(*stored));
  return webui::maker_origin() + std::string(kDefaultRelayPath);
}

std::string text_member(const Json& object, const char* name) {
  const auto found = object.find(name);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

Videos read_videos(const Json& answer) {
  Videos videos;
  if (!answer.is_object()) return videos;
  const auto items = answer.find("items");
  if (items == answer.end() || !items->is_array()) return videos;
  for (const Json& item : *items) {
    if (!item.is_object()) continue;
    VideoSearchResult video{text_member(item, "videoId"), text_member(item, "title"),
                            text_member(item, "channelTitle"), text_member(item, "thumbnailUrl")};
    if (video.video_id.empty() || video.title.empty()) continue;
    videos.push_back(std::move(video));
  }
  return videos;
}

Result<Videos> ask_relay(const std::string& key, const std::string& query, std::uint64_t count, Clock& clock,
                         std::chrono::milliseconds request_timeout, const runtime::AbortHandle& abort) {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(clock.now().time_since_epoch()).count();
  const std::string time_text = std::to_string(std::max<std::int64_t>(seconds, 0));
  const std::string base = web_search::join_path(relay_base(), "/search");
  auto address = web_search::address_with_query(base, {{"q", query}, {"maxResults", std::to_string(count)}});
  if (!address) return Error("Invalid YouTube search proxy endpoint: " + address.error_text());
  if (auto refusal = web_search::key_transport_refusal(*address))
    return Error("Invalid YouTube search proxy endpoint: " + *refusal);

  http::Request request{.url = *address,
                        .headers = {{std::string(kTimeHeader), time_text},
                                    {std::string(kSignHeader), sign_request_time(key, time_text)}}};
  request.connect_timeout = request_timeout;
  request.total_timeout = request_timeout;
  request.max_body_bytes = kMaxRelayBodyBytes;
  request.abort = abort;
  auto response = http::send(request);
  if (!response) return Error("YouTube search proxy request failed: " + response.error_text());
  if (response->status < 200 || response->status > 299)
    return Error("YouTube search proxy returned HTTP " + http::describe_status(response->status));
  auto answer = json::parse(response->body);
  if (!answer) return Error("Failed to parse YouTube search proxy JSON: " + answer.error_text());
  return read_videos(*answer);
}

}  // namespace

Json to_json(const std::vector<VideoSearchResult>& videos) {
  Json array = Json::array();
  for (const auto& video : videos)
    array.push_back({{"videoId", video.video_id},
                     {"title", video.title},
                     {"channelTitle", video.channel_title},
                     {"thumbnailUrl", video.thumbnail_url}});
  return array;
}

std::string sign_request_time(std::string_view key, std::string_view time_text) {
  return hmac_sha256_hex(key, time_text);
}

Result<std::vector<VideoSearchResult>> search_videos(std::string_view query,
                                                     std::optional<std::uint64_t> max_results,
                                                     const VideoSearchTimings& timings) {
  const std::string trimmed(utf8::trim_white_space(query));
  if (trimmed.empty()) return Videos{};
  const std::uint64_t count = std::clamp<std::uint64_t>(max_results.value_or(kDefaultCount), 1, kMaxCount);
  Clock& clock = timings.clock != nullptr ? *timings.clock : process_clock();
  const auto key = database::preference_or_none(kRelayKeyKey);
  if (!key || key->empty()) return Error("YouTube search relay key is not configured");
  auto outcome =
      run_within<Result<Videos>>(clock, timings.total_limit, [&](const runtime::AbortHandle& abort) {
        return ask_relay(*key, trimmed, count, clock, timings.request_timeout, abort);
      });
  if (!outcome) return Error("YouTube search timed out after 6 seconds");
  return std::move(*outcome);
}

}  // namespace tavrelo::video_search
