#include "activity/model/activity_model_client.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "fakes/fake_model_server.h"

namespace tavrelo::activity {
namespace {

using namespace std::chrono_literals;

class ActivityModelClientTest : public ::testing::Test {
 protected:
  ActivityModelClient client() const {
    ActivityModelClient accepted;
    accepted.base_url = server.base_url();
    accepted.required_prefix = server.base_url();
    accepted.model = "llama3";
    return accepted;
  }
  static OllamaRequest request() {
    return {"llama3",
            {{"system", "Reflect.", std::nullopt}, {"user", "Today", std::vector<std::string>{"aGk="}}},
            false,
            "json"};
  }
  // Runs a request whose retries may wait, moving the clock on until it is answered.
  ActivityModelReply send_moving_the_clock(const ActivityModelClient& sender) {
    auto sent =
        std::async(std::launch::async, [&] { return send_activity_model_request(sender, request(), clock); });
    while (sent.wait_for(10ms) != std::future_status::ready) clock.advance(1s);
    return sent.get();
  }
  void wait_for_requests(std::size_t count) const {
    while (server.requests_to("/api/chat").size() < count) std::this_thread::sleep_for(5ms);
  }
  // The retry's pause counts from when the client begins it, after reading the failed answer.
  void wait_for_the_retry_pause() const {
    while (clock.waiting() == 0) std::this_thread::sleep_for(1ms);
  }

  fakes::FakeModelServer server;
  ManualClock clock;
};

TEST_F(ActivityModelClientTest, SendsTheChatRequestWithoutAKeyAndReadsTheMessage) {
  server.script_once(
      "/api/chat",
      {200, R"({"model":"llama3","message":{"role":"assistant","content":"Done"},"done":true})"});
  const ActivityModelReply reply = send_activity_model_request(client(), request(), clock);
  ASSERT_TRUE(std::holds_alternative<OllamaResponse>(reply));
  const auto& message = std::get<OllamaResponse>(reply).message;
  EXPECT_EQ(message.role, "assistant");
  EXPECT_EQ(message.content, "Done");
  EXPECT_EQ(message.images, std::nullopt);

  const auto sent = server.requests_to("/api/chat");
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(sent[0].body,
            R"({"model":"llama3","messages":[{"role":"system","content":"Reflect."},)"
            R"({"role":"user","content":"Today","images":["aGk="]}],"stream":false,"format":"json"})");
  EXPECT_EQ(sent[0].header("content-type"), "application/json");
  EXPECT_EQ(sent[0].header("authorization"), std::nullopt);
}

TEST_F(ActivityModelClientTest, OnlyTheNumericLoopbackAddressIsAccepted) {
  struct Case {
    std::string base_url;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"http://127.0.0.1:11434", true},     {"http://127.0.0.1:11434/", true},
      {"http://localhost:11434", false},    {"http://127.0.0.2:11434", false},
      {"http://192.168.1.20:11434", false}, {"http://models.example:11434", false},
  };
  for (const auto& [base_url, accepted] : cases) {
    ActivityModelClient default_rule;
    default_rule.base_url = base_url;
    default_rule.timeout = 1s;
    const auto reply = send_moving_the_clock(default_rule);
    const bool rejected = std::holds_alternative<ActivityModelError>(reply) &&
                          std::get<ActivityModelError>(reply) == ActivityModelError::EndpointRejected;
    EXPECT_EQ(rejected, !accepted) << base_url;
  }
  EXPECT_EQ(ActivityModelClient{}.base_url, "http://localhost:11434") << "the default is refused";

  ActivityModelClient by_name = client();
  by_name.base_url.replace(by_name.base_url.find("127.0.0.1"), 9, "localhost");
  const auto reply = send_activity_model_request(by_name, request(), clock);
  EXPECT_EQ(std::get<ActivityModelError>(reply), ActivityModelError::EndpointRejected);
  EXPECT_TRUE(server.requests().empty()) << "nothing is sent to a refused address";
}

TEST_F(ActivityModelClientTest, FailingServerIsTriedThreeTimesAfterTwoAndFourSeconds) {
  server.script_always("/api/chat", {500, R"({"error":"busy"})"});
  auto sent =
      std::async(std::launch::async, [&] { return send_activity_model_request(client(), request(), clock); });
  wait_for_requests(1);
  wait_for_the_retry_pause();
  clock.advance(1900ms);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(server.requests_to("/api/chat").size(), 1U) << "no retry before 2 s";
  clock.advance(100ms);
  wait_for_requests(2);
  wait_for_the_retry_pause();
  clock.advance(3900ms);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(server.requests_to("/api/chat").size(), 2U) << "no retry before 4 s more";
  clock.advance(100ms);
  const ActivityModelReply reply = sent.get();
  ASSERT_TRUE(std::holds_alternative<ActivityModelError>(reply));
  EXPECT_EQ(std::get<ActivityModelError>(reply), ActivityModelError::RequestFailed);
  EXPECT_EQ(server.requests_to("/api/chat").size(), 3U);
}

TEST_F(ActivityModelClientTest, ReplyThatIsNoChatResponseFailsAtOnce) {
  for (const std::string body :
       {R"({"model":"llama3","done":true})", "not json", R"({"message":{"role":"a"}})"}) {
    server.reset();
    server.script_always("/api/chat", {200, body});
    const auto reply = send_activity_model_request(client(), request(), clock);
    ASSERT_TRUE(std::holds_alternative<ActivityModelError>(reply)) << body;
    EXPECT_EQ(std::get<ActivityModelError>(reply), ActivityModelError::InvalidResponse) << body;
    EXPECT_EQ(server.requests_to("/api/chat").size(), 1U) << body;
  }
}

}  // namespace
}  // namespace tavrelo::activity
