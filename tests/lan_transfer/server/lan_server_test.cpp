#include "lan_transfer/server/lan_server.h"

#include <gtest/gtest.h>

#include <string>

#include "clipboard/history/history_store.h"
#include "database/preference_settings.h"
#include "database/secret_preferences.h"
#include "lan_transfer/handlers/http_reply.h"
#include "lan_transfer/support/raw_connection.h"
#include "lan_transfer/support/served_library.h"

namespace tavrelo::lan_transfer {
namespace {

using tavrelo::testing::first_column_texts;
using testing::exchange;
using testing::RawConnection;

std::string reply(int code, std::string_view body) {
  return http_reply(static_cast<std::uint16_t>(code), body);
}

const std::string kPong = reply(200, "pong");
const std::string kUnauthorized = reply(401, "Unauthorized");
const std::string kNotFound = reply(404, "Not found");

std::string post(std::string_view path, std::string_view body, std::string_view length_line = "") {
  return "POST " + std::string(path) + " HTTP/1.1\r\nX-Tavrelo-Token: tok-0123456789abcdef\r\n" +
         (length_line.empty() ? "Content-Length: " + std::to_string(body.size()) : std::string(length_line)) +
         "\r\n\r\n" + std::string(body);
}

class LanServerTest : public testing::ServedLibraryTest {};

TEST_F(LanServerTest, AnswersRequestsByteForByte) {
  const std::string clipboard_record =
      R"({"device_id":"pc","content":"from afar","content_type":"Text","created_at":"t"})";
  const struct {
    const char* what;
    std::string request;
    std::string expected;
  } cases[] = {
      {"ping", "GET /ping HTTP/1.1\r\nX-Tavrelo-Token: tok-0123456789abcdef\r\n\r\n",
       "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
       "Content-Length: 4\r\nConnection: close\r\n\r\npong"},
      {"header name in capitals", "GET /ping HTTP/1.1\r\nX-TAVRELO-TOKEN: tok-0123456789abcdef\r\n\r\n",
       kPong},
      {"later header wins",
       "GET /ping HTTP/1.1\r\nx-tavrelo-token: no\r\nX-Tavrelo-Token: tok-0123456789abcdef\r\n\r\n", kPong},
      {"no version", "GET /ping\r\nX-Tavrelo-Token: tok-0123456789abcdef\r\n\r\n", kPong},
      {"no header", "GET /ping HTTP/1.1\r\n\r\n", kUnauthorized},
      {"wrong token, same length", "GET /ping HTTP/1.1\r\nX-Tavrelo-Token: tak-0123456789abcdef\r\n\r\n",
       kUnauthorized},
      {"wrong token, longer", "GET /ping HTTP/1.1\r\nX-Tavrelo-Token: tok-0123456789abcdef2\r\n\r\n",
       kUnauthorized},
      {"no space after the colon", "GET /ping HTTP/1.1\r\nX-Tavrelo-Token:tok-0123456789abcdef\r\n\r\n",
       kUnauthorized},
      {"unknown path with a wrong token", "GET /nowhere HTTP/1.1\r\nX-Tavrelo-Token: x\r\n\r\n",
       kUnauthorized},
      {"query text", "GET /ping?x=1 HTTP/1.1\r\nX-Tavrelo-Token: tok-0123456789abcdef\r\n\r\n", kNotFound},
      {"method in lower case", "get /ping HTTP/1.1\r\nX-Tavrelo-Token: tok-0123456789abcdef\r\n\r\n",
       kNotFound},
      {"POST to ping", post("/ping", ""), kNotFound},
      {"headers end at the end of the stream", "GET /ping HTTP/1.1\r\nX-Tavrelo-Token: tok-0123456789abcdef",
       kPong},
      {"one word", "GET\r\n\r\n", ""},
      {"nothing at all", "", ""},
      {"request line not UTF-8", "GET /p\xff HTTP/1.1\r\nX-Tavrelo-Token: tok-0123456789abcdef\r\n\r\n", ""},
      {"request line beyond 8 KiB", "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", ""},
      {"more than 100 headers",
       "GET /ping HTTP/1.1\r\n" +
           [] {
             std::string lines;
             for (int i = 0; i < 101; ++i) lines += "X-Filler: " + std::to_string(i) + "\r\n";
             return lines;
           }() +
           "X-Tavrelo-Token: tok-0123456789abcdef\r\n\r\n",
       ""},
      {"100 headers are fine",
       "GET /ping HTTP/1.1\r\n" +
           [] {
             std::string lines;
             for (int i = 0; i < 99; ++i) lines += "X-Filler: " + std::to_string(i) + "\r\n";
             return lines;
           }() +
           "X-Tavrelo-Token: tok-0123456789abcdef\r\n\r\n",
       kPong},
      {"length without a space: no body", post("/clipboard", clipboard_record, "Content-Length:77"),
       reply(400, "Invalid request body")},
      {"sync with no body", post("/p2p/sync", "{}", "Content-Length:2"), reply(400, "Invalid payload")},
      {"length not a number", post("/clipboard", clipboard_record, "Content-Length: 7x"),
       reply(400, "Invalid request body")},
      {"short body", post("/clipboard", std::string(50, ' '), "Content-Length: 100"),
       reply(400, "Body read error")},
      {"short sync body", post("/p2p/sync", "{", "Content-Length: 100"), reply(400, "Body read error")},
      {"a sync envelope that is no envelope", post("/p2p/sync", R"({"sender_public_key":"k"})"),
       reply(400, "Invalid payload")},
      {"not a clipboard record", post("/clipboard", R"({"content":"x"})"),
       reply(400, "Invalid request body")},
      {"GET of an empty history", "GET /clipboard HTTP/1.1\r\nX-Tavrelo-Token: tok-0123456789abcdef\r\n\r\n",
       "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: "
       "close\r\n\r\n[]"},
      {"a clipboard record, plus sign on the length",
       post("/clipboard", clipboard_record, "Content-Length: +" + std::to_string(clipboard_record.size())),
       reply(200, "OK")},
  };
  for (const auto& [what, request, expected] : cases) EXPECT_EQ(exchange(port(), request), expected) << what;

  EXPECT_EQ(first_column_texts("SELECT content FROM clipboard_history"),
            std::vector<std::string>{"from afar"});
  EXPECT_EQ(events_.payloads_of("clipboard-updated").back(), Json(1));
}

TEST_F(LanServerTest, TokenAndSwitchAreReadForEveryConnection) {
  ASSERT_TRUE(database::write_preference("sync_lan_token", "").ok());
  EXPECT_EQ(exchange(port(), "GET /ping HTTP/1.1\r\nX-Tavrelo-Token: \r\n\r\n"),
            reply(403, "Token not configured"));
  ASSERT_TRUE(database::delete_preference("sync_lan_token").ok());
  EXPECT_EQ(exchange(port(), "GET /nowhere HTTP/1.1\r\n\r\n"), reply(403, "Token not configured"));

  ASSERT_TRUE(database::write_preference("sync_lan_enabled", "TRUE").ok());
  RawConnection silent(port());  // answered before it sends anything
  EXPECT_EQ(silent.read_to_end(), reply(503, "LAN sync disabled"));
  EXPECT_EQ(
      reply(503, "LAN sync disabled"),
      "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\nContent-Length: 17\r\nConnection: "
      "close\r\n\r\nLAN sync disabled");

  ASSERT_TRUE(database::write_preference("sync_lan_enabled", "true").ok());
  ASSERT_TRUE(database::write_preference("sync_lan_token", "new-token-of-16-c").ok());
  EXPECT_EQ(exchange(port(), "GET /ping HTTP/1.1\r\nX-Tavrelo-Token: new-token-of-16-c\r\n\r\n"), kPong);
}

TEST_F(LanServerTest, AShortTokenIsNeitherStoredByAPageNorHonoured) {
  // An older database may still hold one: the server treats it as no token at all.
  ASSERT_TRUE(database::write_preference("sync_lan_token", "fifteen-chars15").ok());
  EXPECT_EQ(exchange(port(), "GET /ping HTTP/1.1\r\nX-Tavrelo-Token: fifteen-chars15\r\n\r\n"),
            reply(403, "Token not configured"));

  const Status short_write = database::set_preference("sync_lan_token", "fifteen-chars15");
  ASSERT_FALSE(short_write.ok());
  EXPECT_EQ(short_write.error_text(), "The LAN token must be at least 16 characters long");
  for (std::string_view accepted : {std::string_view("sixteen-chars-16"), std::string_view(""),
                                    std::string_view(database::kMaskedSecret)})
    EXPECT_TRUE(database::set_preference("sync_lan_token", accepted).ok()) << accepted;
}

TEST_F(LanServerTest, TheTokenIsCheckedBeforeAnyBodyIsRead) {
  LanServerSettings patient = short_deadline_settings();
  patient.read_deadline = std::chrono::minutes(10);
  serve_with(patient);
  // 16 MiB announced and none sent: a wrong token is answered at once, from the head alone.
  RawConnection guesser(port());
  guesser.send("POST /p2p/sync HTTP/1.1\r\nX-Tavrelo-Token: wrong\r\nContent-Length: 16777216\r\n\r\n");
  EXPECT_EQ(guesser.read_to_end(), kUnauthorized);

  ASSERT_TRUE(database::delete_preference("sync_lan_token").ok());
  RawConnection unconfigured(port());
  unconfigured.send("POST /clipboard HTTP/1.1\r\nContent-Length: 4194304\r\n\r\n");
  EXPECT_EQ(unconfigured.read_to_end(), reply(403, "Token not configured"));
}

TEST_F(LanServerTest, AnAddressThatKeepsGuessingIsLockedOutWithoutItsGuessesBeingChecked) {
  LanServerSettings settings = short_deadline_settings();
  settings.token_failures = {3, std::chrono::hours(1), std::chrono::hours(2), 4096};
  serve_with(settings);
  const std::string right = "GET /ping HTTP/1.1\r\nX-Tavrelo-Token: tok-0123456789abcdef\r\n\r\n";
  const std::string wrong = "GET /ping HTTP/1.1\r\nX-Tavrelo-Token: guess\r\n\r\n";

  // A right token between wrong ones starts the count anew.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(exchange(port(), wrong, "127.0.0.2"), kUnauthorized);
  EXPECT_EQ(exchange(port(), right, "127.0.0.2"), kPong);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(exchange(port(), wrong, "127.0.0.2"), kUnauthorized);
  EXPECT_EQ(exchange(port(), right, "127.0.0.2"), kPong);

  for (int i = 0; i < 3; ++i) EXPECT_EQ(exchange(port(), wrong, "127.0.0.3"), kUnauthorized);
  EXPECT_EQ(exchange(port(), right, "127.0.0.3"), kUnauthorized) << "locked out: even the right token";
  EXPECT_EQ(exchange(port(), right, "127.0.0.4"), kPong) << "other addresses are not";
}

TEST_F(LanServerTest, BodiesAreReadOnlyUpToTheirRouteLimit) {
  // 5,000,000 announced: the first 4 MiB are read, white space only, which is no record.
  const std::string body(5'000'000, ' ');
  EXPECT_EQ(exchange(port(), post("/clipboard", body)), reply(400, "Invalid request body"));
}

TEST_F(LanServerTest, APeerThatSendsNothingHoldsNoWorkerAndIsClosedAtTheDeadline) {
  std::vector<std::unique_ptr<RawConnection>> idle;
  // From five addresses: one address may hold only a few connections.
  for (int i = 0; i < 20; ++i) {
    idle.push_back(
        std::make_unique<RawConnection>(port(), ("127.0.0." + std::to_string(10 + i % 5)).c_str()));
    idle.back()->send("GET /ping HTTP/1.1\r\n");
  }
  // Two workers, twenty idle peers: a complete request is still answered.
  EXPECT_EQ(exchange(port(), "GET /ping HTTP/1.1\r\nX-Tavrelo-Token: tok-0123456789abcdef\r\n\r\n"), kPong);
  for (auto& connection : idle) EXPECT_EQ(connection->read_to_end(3000), "");

  RawConnection slow_body(port());
  slow_body.send(post("/p2p/sync", "", "Content-Length: 10") + "12345");
  EXPECT_EQ(slow_body.read_to_end(3000), reply(400, "Body read error"));
}

TEST_F(LanServerTest, ProtectedEntriesNeverLeaveThroughTheClipboardRoute) {
  ASSERT_TRUE(clipboard::add_clipboard_entry({"plain words", "Text", "editor.exe", {}, {}, {}}).ok());
  tavrelo::testing::execute_shared_sql(
      "INSERT INTO clipboard_history (content, content_type, created_at, content_hash) "
      "VALUES ('dpapi:AAAA', 'Text', '2030-01-01T00:00:00+00:00', 'h')");
  const std::string served =
      exchange(port(), "GET /clipboard HTTP/1.1\r\nX-Tavrelo-Token: tok-0123456789abcdef\r\n\r\n");
  const std::string body = served.substr(served.find("\r\n\r\n") + 4);
  EXPECT_EQ(body, R"([{"device_id":"tavrelo-unknown","content":"plain words","content_type":"Text",)"
                  R"("created_at":"2026-01-01T00:00:00+00:00","source_app":"editor.exe","tags":[]}])");
}

}  // namespace
}  // namespace tavrelo::lan_transfer
