#include "services/telegram_service/relay_client.h"

#include <set>

#include "database/preference_settings.h"
#include "database/secret_preferences.h"
#include "services/telegram_service/wire_records.h"
#include "telegram_fixture.h"
#include "utils/http_client.h"

namespace tavrelo::testing {
namespace {

using namespace std::chrono_literals;

class TelegramRelayClient : public TelegramFixture {};

TEST(TelegramRelaySignature, CoversTimeNonceMethodTargetAndBody) {
  EXPECT_EQ(telegram::relay_signing_text("1767225600", "00ff", "GET", "/bot1:a/getUpdates?timeout=30", ""),
            "1767225600\n00ff\nGET\n/bot1:a/getUpdates?timeout=30\n"
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(telegram::relay_signing_text("1", "n", "POST", "/bot1:a/sendMessage", "abc"),
            "1\nn\nPOST\n/bot1:a/sendMessage\n"
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  const std::pair<std::string_view, std::string_view> targets[] = {
      {"https://relay.example/bot1:a/getFile?file_id=a/b", "/bot1:a/getFile?file_id=a/b"},
      {"https://relay.example/tele/file/bot1:a/p.jpg", "/tele/file/bot1:a/p.jpg"},
      {"http://127.0.0.1:8080/bot1:a/getUpdates", "/bot1:a/getUpdates"},
  };
  for (const auto& [url, target] : targets) EXPECT_EQ(telegram::request_target(url), target) << url;
}

// Every request carries its own signature: one taken from a request fits no other, and a request
// sent again as it was is refused by a relay that keeps the nonces it has seen.
TEST_F(TelegramRelayClient, EverySignatureFitsOnlyItsOwnRequest) {
  auto client = telegram::build_relay_client(10s, *observed_);
  ASSERT_TRUE(client.ok()) << client.error_text();
  const std::string built_at = std::to_string(now_seconds());
  observed_->advance(1h);
  const std::string poll_url = client->bot_url(kBotToken, "/getUpdates?timeout=5");
  ASSERT_EQ(client->get(poll_url, 0)->status, 200);
  ASSERT_EQ(client->get(poll_url, 0)->status, 200);
  ASSERT_EQ(
      client->post(client->bot_url(kBotToken, "/sendMessage"), "application/json", R"({"text":"a"})")->status,
      200);
  const auto sent = relay_.requests();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].param("timeout"), "5");
  std::set<std::string> nonces;
  std::set<std::string> signatures;
  for (const auto& request : sent) {
    EXPECT_EQ(request.header("X-Tavrelo-Tele-Proxy-Time"), built_at) << "the time of the client's building";
    EXPECT_TRUE(fakes::carries_relay_signature(request, kFakeRelayKey)) << request.target;
    nonces.insert(request.header("X-Tavrelo-Tele-Proxy-Nonce").value_or(""));
    signatures.insert(request.header("X-Tavrelo-Tele-Proxy-Sign").value_or(""));
  }
  EXPECT_EQ(nonces.size(), 3u);
  EXPECT_EQ(signatures.size(), 3u) << "two identical polls are still signed apart";

  // The first poll's headers, carried over to another request or sent again.
  const auto replayed = [&](std::string method, const std::string& tail, std::string body) {
    http::Request request{.method = std::move(method), .url = relay_.base_url() + relay_.bot_path(tail)};
    for (const char* name :
         {"X-Tavrelo-Tele-Proxy-Time", "X-Tavrelo-Tele-Proxy-Nonce", "X-Tavrelo-Tele-Proxy-Sign"})
      request.headers.push_back({name, *sent[0].header(name)});
    request.body = std::move(body);
    return http::send(request)->status;
  };
  EXPECT_EQ(replayed("POST", "/sendMessage", R"({"text":"b"})"), 401) << "another request";
  EXPECT_EQ(replayed("GET", "/getUpdates?timeout=6", ""), 401) << "another query";
  EXPECT_EQ(replayed("GET", "/getUpdates?timeout=5", ""), 401) << "the same request again";

  set(telegram::kRelayKeyKey, "another key");
  auto unsigned_client = telegram::build_relay_client(10s, *observed_);
  EXPECT_EQ(unsigned_client->get(unsigned_client->bot_url(kBotToken, "/getUpdates"), 0)->status, 401);
}

TEST_F(TelegramRelayClient, AddressesAreConcatenatedUnescaped) {
  set(telegram::kRelayUrlKey, "https://relay.example/");
  const auto client = telegram::build_relay_client(30s, *observed_);
  EXPECT_EQ(client->bot_url("1:a", "/getFile?file_id=a&b?c/d"),
            "https://relay.example/bot1:a/getFile?file_id=a&b?c/d");
  EXPECT_EQ(client->file_url("1:a", "photos/file_1.jpg"),
            "https://relay.example/file/bot1:a/photos/file_1.jpg");
}

TEST_F(TelegramRelayClient, NothingIsBuiltWithoutAKeyOrASafeAddress) {
  set(telegram::kRelayUrlKey, "http://192.0.2.1:8080");
  EXPECT_EQ(telegram::build_relay_client(10s, *observed_).error_text(),
            "Telegram relay address must use https");
  set(telegram::kRelayUrlKey, "ftp://relay.example");
  EXPECT_EQ(telegram::build_relay_client(10s, *observed_).error_text(),
            "Telegram relay address must use https");
  set(telegram::kRelayUrlKey, relay_.base_url());
  set(telegram::kRelayKeyKey, "");
  EXPECT_EQ(telegram::build_relay_client(10s, *observed_).error_text(),
            "Telegram relay key is not configured");
}

TEST_F(TelegramRelayClient, TheRelayKeyIsAProtectedSecret) {
  EXPECT_EQ(database::get_preference(telegram::kRelayKeyKey)->value_or(""), "********");
  EXPECT_TRUE(database::is_secret_preference(telegram::kRelayKeyKey));
}

TEST(TelegramSendOutcome, AnyTwoHundredSucceedsAndOthersCarryStatusAndBody) {
  const auto reply = [](long status, std::string body) -> Result<http::Response> {
    return http::Response{.status = status, .headers = {}, .body = std::move(body)};
  };
  EXPECT_TRUE(telegram::judge_send(reply(200, "{}")).ok());
  EXPECT_TRUE(telegram::judge_send(reply(204, "")).ok());
  EXPECT_TRUE(telegram::judge_send(reply(299, "not json")).ok());
  EXPECT_EQ(telegram::judge_send(reply(400, R"({"ok":false})")).error_text(),
            R"(Telegram API error: 400 Bad Request - {"ok":false})");
  EXPECT_EQ(telegram::judge_send(reply(429, "")).error_text(),
            "Telegram API error: 429 Too Many Requests - ");
  EXPECT_EQ(telegram::judge_send(reply(599, "x")).error_text(),
            "Telegram API error: 599 <unknown status code> - x");
  EXPECT_EQ(telegram::judge_send(Error("error sending request for url (https://r): operation timed out"))
                .error_text(),
            "Network error: error sending request for url (https://r): operation timed out");
}

TEST(TelegramBotToken, OnlyPathSafeCharactersAndNeverShown) {
  EXPECT_TRUE(telegram::is_valid_bot_token("123456:AAH-abc_XYZ"));
  EXPECT_TRUE(telegram::is_valid_bot_token(""));
  for (const std::string token : {"1:a/b", "1:a?x", "1:a b", "1:a#", "1:a%2F", "1:\xc3\xa9"})
    EXPECT_FALSE(telegram::is_valid_bot_token(token)) << token;
  EXPECT_EQ(telegram::redact_token("GET /bot1:a/x failed for 1:a", "1:a"),
            "GET /bot<redacted>/x failed for <redacted>");
  EXPECT_EQ(telegram::redact_token("nothing", ""), "nothing");
}

TEST(TelegramWireRecords, RepliesDecodeWholeOrNotAtAll) {
  const auto updates = telegram::decode_updates(R"({"ok":true,"extra":1,"result":[
      {"update_id":7,"edited_message":{}},
      {"update_id":8,"message":{"chat":{"id":-100},"text":"hi","caption":null}},
      {"update_id":9,"message":{"chat":{"id":5},"photo":[{"file_id":"a","width":1,"height":2},
                                                            {"file_id":"b","width":3,"height":4}]}}]})");
  ASSERT_TRUE(updates.ok()) << updates.error_text();
  ASSERT_EQ(updates->result->size(), 3u);
  EXPECT_FALSE((*updates->result)[0].message);
  EXPECT_EQ((*updates->result)[1].message->chat.id, -100);
  EXPECT_EQ((*updates->result)[1].message->text, "hi");
  EXPECT_EQ((*updates->result)[2].message->photo->back().file_id, "b");

  EXPECT_FALSE(telegram::decode_updates(R"({"ok":true})")->result);
  EXPECT_EQ(telegram::decode_updates(R"({"ok":false,"description":"Conflict"})")->description, "Conflict");

  const char* broken[] = {
      R"({"result":[]})",                                        // no ok
      R"({"ok":"true"})",                                        // wrong type
      R"({"ok":true,"ok":true})",                                // given twice
      R"({"ok":true,"result":[{"update_id":-1}]})",              // negative id
      R"({"ok":true,"result":[{"update_id":1,"message":{}}]})",  // message without chat
      R"({"ok":true,"result":[{"update_id":1,"message":{"chat":{"id":1},"photo":[{"file_id":"a"}]}}]})",
      "<html>Bad Gateway</html>",
  };
  for (const char* body : broken) EXPECT_FALSE(telegram::decode_updates(body).ok()) << body;

  const auto file = telegram::decode_file(R"({"ok":false,"result":{"file_path":"photos/a.jpg"}})");
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file->result->file_path, "photos/a.jpg");
  EXPECT_FALSE(telegram::decode_file(R"({"ok":true,"result":{}})")->result->file_path);
  EXPECT_FALSE(telegram::decode_file(R"({"result":{}})").ok());
}

}  // namespace
}  // namespace tavrelo::testing
