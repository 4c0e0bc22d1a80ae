#include "services/video_search/video_search.h"

#include <gtest/gtest.h>

#include "database/preference_settings.h"
#include "utils/hmac_sha256.h"
#include "services/web_search/web_search_fixture.h"

namespace tavrelo::testing {
namespace {

using namespace std::chrono_literals;
using video_search::VideoSearchResult;

constexpr std::string_view kRelayKey = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

class VideoSearch : public WebSearchFixture {
 protected:
  void SetUp() override {
    WebSearchFixture::SetUp();
    set(video_search::kRelayUrlKey, fake_.base_url() + "/relay/");
    set(video_search::kRelayKeyKey, kRelayKey);
    fake_.set_responder("GET", "/relay/search", fakes::signed_video_relay(std::string(kRelayKey), R"([
      {"videoId":"v1","title":"Lo-fi","channelTitle":"C1","thumbnailUrl":"https://i.example/1.jpg"},
      {"videoId":"v2","channelTitle":"untitled"},
      {"videoId":"","title":"no id"},
      {"videoId":"v3","title":"Rain"}])"));
  }

  std::future<Result<std::vector<VideoSearchResult>>> start(std::string query,
                                                            std::optional<std::uint64_t> count) {
    return std::async(std::launch::async,
                      [this, query, count] { return video_search::search_videos(query, count, timings_); });
  }
  Result<std::vector<VideoSearchResult>> search(std::string query,
                                                std::optional<std::uint64_t> count = std::nullopt) {
    auto pending = start(std::move(query), count);
    return finish(pending);
  }

  video_search::VideoSearchTimings timings_{.clock = &observed_};
};

TEST_F(VideoSearch, SignedRequestAndTheRelaysItems) {
  auto videos = search("  focus music ");
  ASSERT_TRUE(videos.ok()) << videos.error_text();
  EXPECT_EQ(video_search::to_json(*videos), Json::parse(R"([
      {"videoId":"v1","title":"Lo-fi","channelTitle":"C1","thumbnailUrl":"https://i.example/1.jpg"},
      {"videoId":"v3","title":"Rain","channelTitle":"","thumbnailUrl":""}])"));
  const auto request = fake_.requests().at(0);
  EXPECT_EQ(request.param("q"), "focus music");
  EXPECT_EQ(request.param("maxResults"), "8");
  // The signed text is the time header itself: whole Unix seconds of the clock.
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(observed_.now().time_since_epoch()).count();
  EXPECT_EQ(request.header("X-Tavrelo-YT-Search-Time"), std::to_string(seconds));
  EXPECT_EQ(request.header("X-Tavrelo-YT-Search-Sign"), hmac_sha256_hex(kRelayKey, std::to_string(seconds)));
  EXPECT_NE(video_search::sign_request_time("another key", std::to_string(seconds)),
            request.header("X-Tavrelo-YT-Search-Sign"));
}

TEST_F(VideoSearch, CountsAreBounded) {
  const std::pair<std::uint64_t, std::string> cases[] = {{0, "1"}, {50, "10"}, {3, "3"}};
  for (const auto& [count, sent] : cases) {
    ASSERT_TRUE(search("q", count).ok());
    EXPECT_EQ(fake_.requests().back().param("maxResults"), sent) << count;
  }
}

TEST_F(VideoSearch, NothingIsSentWithoutAKeyAQueryOrASafeAddress) {
  EXPECT_TRUE(search("   ")->empty());
  set(video_search::kRelayUrlKey, "http://192.0.2.1/relay");
  auto refused = search("q");
  ASSERT_FALSE(refused.ok());
  EXPECT_TRUE(refused.error_text().starts_with("Invalid YouTube search proxy endpoint: "))
      << refused.error_text();
  set(video_search::kRelayKeyKey, "");
  EXPECT_EQ(search("q").error_text(), "YouTube search relay key is not configured");
  EXPECT_TRUE(fake_.requests().empty());
}

TEST_F(VideoSearch, TheKeyIsASecretThePagesNeverSee) {
  EXPECT_EQ(database::get_preference(video_search::kRelayKeyKey)->value_or(""), "********");
}

TEST_F(VideoSearch, RelayRefusalsAndBrokenAnswers) {
  set(video_search::kRelayKeyKey, "a different key");
  EXPECT_EQ(search("q").error_text(), "YouTube search proxy returned HTTP 401 Unauthorized");
  fake_.set_reply("GET", "/relay/search", {.body = "not json"});
  EXPECT_TRUE(search("q").error_text().starts_with("Failed to parse YouTube search proxy JSON: "));
  fake_.set_reply("GET", "/relay/search", {.body = R"({"kind":"empty"})"});
  EXPECT_TRUE(search("q")->empty());
}

TEST_F(VideoSearch, AHangingRelayFailsOnItsOwnLimitOrOnTheWholeBound) {
  fake_.set_reply("GET", "/relay/search", {.hang = true});
  timings_.request_timeout = 300ms;
  EXPECT_EQ(search("q").error_text(), "YouTube search proxy request failed: error sending request for url (" +
                                          fake_.base_url() + "): operation timed out");

  timings_.request_timeout = 10min;
  auto pending = start("q", std::nullopt);
  ASSERT_TRUE(observed_.wait_for_waiter(6s));
  observed_.advance(6s);
  EXPECT_EQ(finish(pending).error_text(), "YouTube search timed out after 6 seconds");
}

TEST_F(VideoSearch, CommandDecodesItsArguments) {
  EXPECT_FALSE(call("search_youtube_music_cmd", {{"query", "q"}, {"maxResults", -1}}).ok());
  EXPECT_FALSE(call("search_youtube_music_cmd", Json::object()).ok());
  EXPECT_TRUE(fake_.requests().empty());
  EXPECT_EQ(ok("search_youtube_music_cmd", {{"query", "  "}}), Json::array());
}

}  // namespace
}  // namespace tavrelo::testing
