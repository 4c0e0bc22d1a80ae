#include "services/telegram_service/pairing.h"

#include <future>
#include <thread>

#include "telegram_fixture.h"

namespace tavrelo::testing {
namespace {

using namespace std::chrono_literals;
using fakes::text_update;

constexpr char kCode[] = "ABCdef123456";

class TelegramPairing : public TelegramFixture {
 protected:
  void SetUp() override {
    TelegramFixture::SetUp();
    set(telegram::kChatIdKey, "");
    set(telegram::kBotTokenKey, "");
  }

  static Json args(std::string token = kBotToken, std::string code = kCode) {
    return {{"botToken", token}, {"pairingCode", code}};
  }

  // Runs the command while the manual clock moves on, a second at a time, until it answers.
  Result<Json> pair_while_time_runs(Json arguments) {
    auto pending = std::async(std::launch::async, [&] { return call("telegram_poll_pairing", arguments); });
    while (pending.wait_for(10ms) != std::future_status::ready) observed_->advance(1s);
    return pending.get();
  }

  std::vector<fakes::RecordedWebRequest> greetings() const { return relay_.requests_to("/sendMessage"); }
};

TEST_F(TelegramPairing, OnlyTheExpectedStartMessagePairsAndTheChatIsGreeted) {
  relay_.queue_updates_json("[" + text_update(3, 111, "/start") + "," +
                            text_update(4, 222, "/start wrong-code1") + R"(,{"update_id":5},)" +
                            text_update(6, 333, "  /start ABCdef123456\n") + "," +
                            text_update(7, 444, "/start ABCdef123456x") + "]");
  EXPECT_EQ(ok("telegram_poll_pairing", args()), 333);

  const auto polls = relay_.requests_to("/getUpdates");
  ASSERT_EQ(polls.size(), 2u);
  EXPECT_EQ(polls[0].param("timeout"), "5");
  EXPECT_FALSE(polls[0].param("offset"));
  EXPECT_EQ(polls[1].param("offset"), "7");  // the acknowledgement
  EXPECT_FALSE(polls[1].param("timeout"));
  EXPECT_EQ(stored(telegram::kBotTokenKey), kBotToken);
  EXPECT_EQ(stored(telegram::kChatIdKey), "333");
  EXPECT_EQ(stored(telegram::kPairedAtKey), std::to_string(now_seconds()));

  ASSERT_TRUE(observed_->wait_for_waiter(3s));
  ASSERT_EQ(greetings().size(), 1u) << "the help waits 3 s";
  observed_->advance(3s);
  ASSERT_TRUE(relay_.wait_for_requests(4));
  const auto sent = greetings();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(telegram::kWelcomeMessage.size(), 52u);
  EXPECT_EQ(telegram::kHelpMessage.size(), 410u);
  const std::string_view texts[] = {telegram::kWelcomeMessage, telegram::kHelpMessage};
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(Json::parse(sent[i].body).dump(),
              Json({{"chat_id", 333}, {"parse_mode", "Markdown"}, {"text", texts[i]}}).dump());
    EXPECT_TRUE(sent[i].header("X-Tavrelo-Tele-Proxy-Sign")) << "greetings are signed too";
  }
}

TEST_F(TelegramPairing, TheSecretsMaskPairsWithTheStoredToken) {
  set(telegram::kBotTokenKey, kBotToken);
  relay_.queue_updates_json("[" + text_update(1, 42, "/start ABCdef123456") + "]");
  EXPECT_EQ(ok("telegram_poll_pairing", args("********")), 42);
  EXPECT_EQ(stored(telegram::kBotTokenKey), kBotToken);
  EXPECT_EQ(relay_.requests_to("/getUpdates").size(), 2u);
  release_greeting();
  ASSERT_TRUE(relay_.wait_for_requests(4));
}

TEST_F(TelegramPairing, LaterPollsStartPastWhatWasSeen) {
  relay_.queue_updates_json("[" + text_update(10, 1, "/start") + "," + text_update(11, 1, "hello") + "]");
  relay_.queue_updates_json("[]");
  relay_.queue_updates_json(R"([{"update_id":12}])");
  relay_.queue_updates_json("[" + text_update(13, -1001, "/start ABCdef123456") + "]");
  EXPECT_EQ(ok("telegram_poll_pairing", args()), -1001);
  const auto polls = relay_.requests_to("/getUpdates");
  ASSERT_EQ(polls.size(), 5u);
  const std::optional<std::string> offsets[] = {std::nullopt, "12", "12", "13", "14"};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(polls[i].param("offset"), offsets[i]) << i;
  release_greeting();
  ASSERT_TRUE(relay_.wait_for_requests(7));
}

TEST_F(TelegramPairing, RefusalsEndAtOnceWithoutStoringAnything) {
  const struct {
    fakes::WebReply reply;
    std::string error;
  } cases[] = {
      {{.status = 401, .body = R"({"ok":false})"}, "Telegram API error: 401 Unauthorized"},
      {{.status = 404}, "Telegram API error: 404 Not Found"},
      {{.body = std::string(R"({"ok":false,"description":"Conflict for bot)") + kBotToken + "\"}"},
       "Conflict for bot<redacted>"},
      {{.body = R"({"ok":false})"}, "Unknown Telegram error"},
  };
  for (const auto& [reply, error] : cases) {
    relay_.queue_updates(reply);
    EXPECT_EQ(error_of("telegram_poll_pairing", args()), error);
  }
  EXPECT_EQ(stored(telegram::kChatIdKey), "");

  const std::size_t before = relay_.requests().size();
  EXPECT_EQ(error_of("telegram_poll_pairing", args("1:a/b")), "Invalid Telegram Bot Token");
  for (const std::string& code : {std::string(), std::string("short12"), std::string(65, 'a'),
                                  std::string("ABCdef12345!"), std::string("ABCdef 123456")})
    EXPECT_EQ(error_of("telegram_poll_pairing", args(kBotToken, code)), "Invalid pairing code") << code;
  set(telegram::kRelayKeyKey, "");
  EXPECT_EQ(error_of("telegram_poll_pairing", args()), "Telegram relay key is not configured");
  EXPECT_EQ(relay_.requests().size(), before);
}

TEST_F(TelegramPairing, AWindowWithoutTheMessageEndsInNullOrTheLastNotedError) {
  relay_.queue_updates_json("[" + text_update(1, 5, "/start") + "]");
  EXPECT_EQ(expect_ok("quiet", pair_while_time_runs(args())), nullptr);

  relay_.set_idle_updates({.status = 502, .body = "<html>bad gateway</html>", .content_type = "text/html"});
  EXPECT_EQ(pair_while_time_runs(args()).error_text(), "Network Error: Telegram API error: 502 Bad Gateway");

  set(telegram::kRelayUrlKey, "http://127.0.0.1:9");
  const auto unreachable = pair_while_time_runs(args());
  EXPECT_TRUE(unreachable.error_text().starts_with(
      "Network Error: error sending request for url (http://127.0.0.1:9)"))
      << unreachable.error_text();
  EXPECT_EQ(stored(telegram::kChatIdKey), "");
}

TEST_F(TelegramPairing, AnUndecodableReplyIsNotedUntilAGoodOneClearsIt) {
  relay_.set_idle_updates({.body = R"({"result":[]})"});
  const auto undecodable = pair_while_time_runs(args());
  EXPECT_TRUE(undecodable.error_text().starts_with("Network Error: missing field `ok`"))
      << undecodable.error_text();

  relay_.queue_updates({.status = 500, .body = "<html>down</html>"});
  relay_.set_idle_updates({.body = R"({"ok":true})"});
  EXPECT_EQ(expect_ok("recovered", pair_while_time_runs(args())), nullptr);
}

}  // namespace
}  // namespace tavrelo::testing
