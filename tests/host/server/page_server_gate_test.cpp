#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "host/bridge_fixture.h"
#include "host/server/request_head.h"
#include "raw_connection.h"

namespace tavrelo::host {
namespace {

using namespace std::chrono_literals;
using tests::BridgeFixture;
using tests::page_request;
using tests::RawConnection;
using tests::StreamReader;

// Deadlines short enough for a test to see them pass.
ConnectionLimits short_limits() {
  ConnectionLimits limits;
  limits.header_deadline = 200ms;
  limits.body_deadline_floor = 200ms;
  limits.body_bytes_per_second = 1024;
  return limits;
}

// A page server whose "get_snippets" counts its calls and whose "delete_snippet" takes its time.
class PageServerGate : public ::testing::Test {
 protected:
  void start(ConnectionLimits limits, std::size_t worker_threads = 48) {
    fixture_.registry->add("get_snippets", [this](const commands::CommandCall& call) -> Result<Json> {
      fixture_.calls.add(call);
      return Json("ok");
    });
    fixture_.registry->add("delete_snippet", [](const commands::CommandCall&) -> Result<Json> {
      // Three times the deadlines of short_limits(): a cut would show.
      std::this_thread::sleep_for(600ms);
      return Json("done");
    });
    PageServerOptions options;
    options.acl.grant_all("main", std::vector<std::string>{"get_snippets", "delete_snippet"});
    options.connections = limits;
    options.worker_threads = worker_threads;
    fixture_.start(std::move(options));
  }

  std::uint16_t port() const { return fixture_.server->port(); }

  // A client that gives up on an answer after two seconds.
  httplib::Client impatient_client() const {
    httplib::Client client = fixture_.client();
    client.set_read_timeout(2s);
    return client;
  }

  std::string call_head(std::size_t body_length) const {
    return "POST /ipc/get_snippets HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port()) +
           "\r\nX-Tavrelo-Window: " + fixture_.token("main") +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body_length) +
           "\r\n\r\n";
  }

  BridgeFixture fixture_;
};

TEST_F(PageServerGate, UnfinishedHeadsFromManyClientsDoNotDelayOthers) {
  start(ConnectionLimits{});
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 200; ++i) {
    slow.push_back(std::make_unique<RawConnection>(port(), "127.0.0." + std::to_string(2 + i % 8)));
    ASSERT_TRUE(slow.back()->connected());
    slow.back()->send(page_request(port(), false));
  }
  auto page = impatient_client().Get("/");
  ASSERT_TRUE(page) << httplib::to_string(page.error());
  EXPECT_EQ(page->status, 200);
  auto call = impatient_client().Post("/ipc/get_snippets", {{"X-Tavrelo-Window", fixture_.token("main")}},
                                      "{}", "application/json");
  ASSERT_TRUE(call) << httplib::to_string(call.error());
  EXPECT_EQ(call->status, 200);
  EXPECT_TRUE(slow.front()->idle_and_open()) << "the default header deadline is seconds long";
}

TEST_F(PageServerGate, IdleKeptAliveConnectionsHoldNoWorker) {
  start(ConnectionLimits{}, 2);
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < 5; ++i) {
    idle.push_back(std::make_unique<RawConnection>(port()));
    idle.back()->send(page_request(port()));
    auto reply = idle.back()->read_reply();
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->starts_with("HTTP/1.1 200 OK"));
  }
  auto page = impatient_client().Get("/");
  ASSERT_TRUE(page) << httplib::to_string(page.error());
  EXPECT_EQ(page->status, 200);
  // The idle ones still serve their next request.
  idle.front()->send(page_request(port()));
  auto again = idle.front()->read_reply();
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->starts_with("HTTP/1.1 200 OK"));
}

TEST_F(PageServerGate, RequestsSentTogetherOnOneConnectionAreAnsweredInTurn) {
  start(ConnectionLimits{});
  RawConnection connection(port());
  const std::string body = R"({"limit": 5})";
  connection.send(call_head(2) + "{}" + page_request(port()) + call_head(body.size()) + body);
  for (std::string_view expected : {"HTTP/1.1 200 OK", "HTTP/1.1 200 OK", "HTTP/1.1 200 OK"}) {
    auto reply = connection.read_reply();
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->starts_with(expected)) << *reply;
  }
  EXPECT_EQ(fixture_.calls.size(), 2u);
  EXPECT_TRUE(connection.idle_and_open());
}

TEST_F(PageServerGate, ConnectionsMissingTheHeaderDeadlineAreClosed) {
  start(short_limits());
  RawConnection unfinished(port());
  unfinished.send(page_request(port(), false));
  RawConnection kept_alive(port());
  kept_alive.send(page_request(port()));
  ASSERT_TRUE(kept_alive.read_reply());

  EXPECT_TRUE(unfinished.closed_by_server());
  EXPECT_EQ(unfinished.received(), "");
  EXPECT_TRUE(kept_alive.closed_by_server());
  EXPECT_EQ(kept_alive.received(), "");
}

TEST_F(PageServerGate, TricklingBodyIsCutBeforeTheHandler) {
  start(short_limits());
  RawConnection connection(port());
  connection.send(call_head(1000));
  // A byte every 20 ms: never idle for a read timeout, yet far below the body rate. Bounded at 5 s.
  bool cut = false;
  for (int sent = 0; sent < 250 && !cut; ++sent) {
    connection.send(" ");
    std::this_thread::sleep_for(20ms);
    cut = !connection.idle_and_open();
  }
  ASSERT_TRUE(cut);
  EXPECT_TRUE(connection.closed_by_server());
  EXPECT_TRUE(connection.received().starts_with("HTTP/1.1 400 Bad Request")) << connection.received();
  EXPECT_EQ(fixture_.calls.size(), 0u);
}

TEST_F(PageServerGate, HeadGrowingPastItsLimitIsAnswered431) {
  ConnectionLimits limits;
  limits.max_header_bytes = 1024;
  start(limits);
  RawConnection connection(port());
  connection.send(page_request(port(), false) + "X-Filler: " + std::string(1100, 'a') + "\r\n");
  ASSERT_TRUE(connection.closed_by_server());
  EXPECT_TRUE(connection.received().starts_with("HTTP/1.1 431 Request Header Fields Too Large"))
      << connection.received();
}

TEST_F(PageServerGate, AClientOverItsConnectionCapIsClosedAtOnce) {
  ConnectionLimits limits;
  limits.max_connections_per_client = 3;
  start(limits);
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 3; ++i) {
    held.push_back(std::make_unique<RawConnection>(port(), "127.0.0.5"));
    held.back()->send(page_request(port(), false));
  }
  RawConnection extra(port(), "127.0.0.5");
  EXPECT_TRUE(extra.closed_by_server());
  // Connections are taken in order, so the held ones were let in before the extra was refused.
  for (auto& connection : held) EXPECT_TRUE(connection->idle_and_open());

  RawConnection other_client(port(), "127.0.0.6");
  other_client.send(page_request(port()));
  auto other_reply = other_client.read_reply();
  ASSERT_TRUE(other_reply);
  EXPECT_TRUE(other_reply->starts_with("HTTP/1.1 200 OK"));
  held.front()->send("\r\n");
  auto held_reply = held.front()->read_reply();
  ASSERT_TRUE(held_reply);
  EXPECT_TRUE(held_reply->starts_with("HTTP/1.1 200 OK"));

  // A closed connection gives its place back, once the server has seen it close.
  held.pop_back();
  bool answered = false;
  for (int attempt = 0; attempt < 100 && !answered; ++attempt) {
    RawConnection again(port(), "127.0.0.5");
    again.send(page_request(port()));
    auto reply = again.read_reply(2s);
    answered = reply && reply->starts_with("HTTP/1.1 200 OK");
    if (!answered) std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(answered);
}

TEST_F(PageServerGate, LongRepliesOutliveTheDeadlines) {
  start(short_limits());
  StreamReader stream(port(), {{"X-Tavrelo-Window", fixture_.token("main")}}, "/ipc/events");
  ASSERT_TRUE(stream.wait_for(tests::kStreamOpened));

  auto slow = fixture_.call("main", "delete_snippet");
  ASSERT_TRUE(slow) << httplib::to_string(slow.error());
  EXPECT_EQ(slow->status, 200);
  EXPECT_EQ(Json::parse(slow->body), Json("done"));

  // The slow command took three header and body deadlines: the stream has outlived them too.
  fixture_.events.emit_to("main", "late-event", nullptr);
  EXPECT_TRUE(stream.wait_for("late-event"));
}

// The head of a request announcing `length` bytes of body, none of which is ever sent.
std::string head_announcing(std::uint16_t port, std::string_view method, std::string_view path,
                            std::uint64_t length, const std::string& extra_headers = "") {
  return std::string(method) + " " + std::string(path) +
         " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
         "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(length) + "\r\n" +
         extra_headers + "\r\n";
}

// Where no route takes a body, or not that large a one, the request is answered from its head:
// the reply comes although not one byte of the announced body was sent.
TEST_F(PageServerGate, BodiesNoRouteTakesAreRefusedBeforeAnyIsRead) {
  start(ConnectionLimits{});
  const std::string token = "X-Tavrelo-Window: " + fixture_.token("main") + "\r\n";
  const struct {
    const char* name;
    std::string head;
    const char* status;
  } cases[] = {
      {"post to a page address", head_announcing(port(), "POST", "/", 100 << 20), "HTTP/1.1 413"},
      {"post to an unknown address", head_announcing(port(), "POST", "/upload", 100 << 20), "HTTP/1.1 413"},
      {"page request with a body", head_announcing(port(), "GET", "/", 100 << 20), "HTTP/1.1 413"},
      {"event stream with a body", head_announcing(port(), "GET", "/ipc/events", 1 << 20, token),
       "HTTP/1.1 413"},
      {"command put instead of posted", head_announcing(port(), "PUT", "/ipc/get_snippets", 1 << 20, token),
       "HTTP/1.1 413"},
      {"command over its size", head_announcing(port(), "POST", "/ipc/get_snippets", 17 << 20, token),
       "HTTP/1.1 413"},
      {"attachment over its size",
       head_announcing(port(), "POST", "/ipc/stage_attachment_bytes", 129 << 20, token), "HTTP/1.1 413"},
      {"body without a length",
       "POST /ipc/get_snippets HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port()) + "\r\n" + token +
           "Transfer-Encoding: chunked\r\n\r\n",
       "HTTP/1.1 411"},
  };
  for (const auto& c : cases) {
    RawConnection connection(port());
    connection.send(c.head);
    auto reply = connection.read_reply();
    ASSERT_TRUE(reply) << c.name;
    EXPECT_TRUE(reply->starts_with(c.status)) << c.name << ": " << reply->substr(0, reply->find("\r\n"));
    EXPECT_TRUE(connection.closed_by_server()) << c.name << ": the unread body ends the connection";
  }
  EXPECT_EQ(fixture_.calls.size(), 0u);
}

// A sender that keeps ahead of the body rate is still cut once the request has taken its time.
TEST_F(PageServerGate, ASteadyBodyIsCutAtTheTimeARequestMayTake) {
  ConnectionLimits limits;
  limits.body_deadline_floor = 200ms;
  limits.max_body_time = 1s;
  start(limits);
  RawConnection connection(port());
  constexpr std::size_t kAnnounced = 8 << 20;
  connection.send(call_head(kAnnounced));
  // 16 KiB every 50 ms is five times the body rate: the rate alone would never cut it, and the
  // whole body would take half a minute. Bounded at 60 s.
  const std::string piece(16 << 10, ' ');
  std::size_t sent = 0;
  bool cut = false;
  for (int round = 0; round < 1200 && !cut && sent < kAnnounced; ++round) {
    connection.send(piece);
    sent += piece.size();
    std::this_thread::sleep_for(50ms);
    cut = !connection.idle_and_open();
  }
  ASSERT_TRUE(cut);
  EXPECT_LT(sent, kAnnounced);
  EXPECT_TRUE(connection.closed_by_server());
  EXPECT_EQ(fixture_.calls.size(), 0u);
}

struct HeadCase {
  std::string name;
  std::string bytes;
  std::optional<RequestHead> head;
};

TEST(RequestHead, IsFoundOnceCompleteWithTheBodyItDeclares) {
  const std::string line = "POST /ipc/x HTTP/1.1\r\n";
  const std::vector<HeadCase> cases = {
      {"unfinished", line + "Host: a\r\n", std::nullopt},
      {"no body", line + "Host: a\r\n\r\n", RequestHead{33, 0}},
      {"declared body, bytes after the head",
       line + "content-LENGTH:  12 \r\n\r\n{\"a\":", RequestHead{46, 12}},
      {"chunked", line + "Transfer-Encoding: chunked\r\n\r\n", RequestHead{52, std::nullopt}},
      {"two lengths", line + "Content-Length: 1\r\nContent-Length: 1\r\n\r\n", RequestHead{62, std::nullopt}},
      {"malformed length", line + "Content-Length: 1x\r\n\r\n", RequestHead{44, std::nullopt}},
      {"negative length", line + "Content-Length: -1\r\n\r\n", RequestHead{44, std::nullopt}},
  };
  for (const HeadCase& item : cases) {
    std::optional<RequestHead> head = find_request_head(item.bytes);
    ASSERT_EQ(head.has_value(), item.head.has_value()) << item.name;
    if (!head) continue;
    EXPECT_EQ(head->length, item.head->length) << item.name;
    EXPECT_EQ(head->body_length, item.head->body_length) << item.name;
  }
}

}  // namespace
}  // namespace tavrelo::host
