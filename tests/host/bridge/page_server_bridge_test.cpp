#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <variant>

#include "host/bridge_fixture.h"

namespace tavrelo::host {
namespace {

using tests::BridgeFixture;

// Commands of the table with counting handlers: get_snippets echoes its window and arguments,
// delete_snippet fails, stage_attachment_bytes (raw body) answers the byte count.
class PageServerBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture_.registry->add("get_snippets", [this](const commands::CommandCall& call) -> Result<Json> {
      fixture_.calls.add(call);
      return Json{{"window", call.window_label}, {"args", std::get<Json>(call.args.payload())}};
    });
    fixture_.registry->add("delete_snippet", [this](const commands::CommandCall& call) -> Result<Json> {
      fixture_.calls.add(call);
      return Error("Snippet \"ünïcode\" not found\nsecond line");
    });
    fixture_.registry->add("stage_attachment_bytes",
                           [this](const commands::CommandCall& call) -> Result<Json> {
                             fixture_.calls.add(call);
                             return Json(std::get<commands::Bytes>(call.args.payload()).size());
                           });
    PageServerOptions options;
    options.acl.grant_all(
        "main", std::vector<std::string>{"get_snippets", "delete_snippet", "stage_attachment_bytes"});
    options.acl.grant("magic-menu", "get_preference");
    fixture_.start(std::move(options));
  }

  std::uint16_t port() const { return fixture_.server->port(); }
  std::string host_header() const { return "127.0.0.1:" + std::to_string(port()); }

  BridgeFixture fixture_;
};

TEST_F(PageServerBridge, CommandRoundTripCarriesTheLabelOfTheToken) {
  auto reply = fixture_.call("main", "get_snippets", R"({"limit":5,"search":"ab"})");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json");
  EXPECT_EQ(Json::parse(reply->body), (Json{{"window", "main"}, {"args", {{"limit", 5}, {"search", "ab"}}}}));
  EXPECT_EQ(fixture_.calls.entries, (std::vector<std::string>{"main get_snippets"}));
}

TEST_F(PageServerBridge, EmptyBodyIsAnEmptyArgumentObject) {
  auto reply = fixture_.call("main", "get_snippets", "");
  ASSERT_TRUE(reply);
  EXPECT_EQ(Json::parse(reply->body)["args"], Json::object());
}

TEST_F(PageServerBridge, CommandErrorTextReachesThePageUnchanged) {
  auto reply = fixture_.call("main", "delete_snippet", R"({"uuid":"x"})");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 400);
  EXPECT_EQ(Json::parse(reply->body), Json("Snippet \"ünïcode\" not found\nsecond line"));
}

TEST_F(PageServerBridge, UnknownCommandIsNotFound) {
  auto reply = fixture_.call("main", "no_such_command");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 404);
  EXPECT_EQ(Json::parse(reply->body), Json("Command no_such_command not found"));
}

TEST_F(PageServerBridge, RawBodyReachesTheCommandAsBytes) {
  std::string bytes("\x00\x01\xff binary", 10);
  httplib::Headers headers{{"X-Tavrelo-Window", fixture_.token("main")}};
  auto reply =
      fixture_.client().Post("/ipc/stage_attachment_bytes", headers, bytes, "application/octet-stream");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, "10");

  auto as_json = fixture_.call("main", "stage_attachment_bytes", "{}");
  ASSERT_TRUE(as_json);
  EXPECT_EQ(as_json->status, 400);
  EXPECT_EQ(Json::parse(as_json->body), Json("stage_attachment_bytes expects a raw binary body"));
}

TEST_F(PageServerBridge, MalformedJsonIsRefusedBeforeTheHandler) {
  auto reply = fixture_.call("main", "get_snippets", "{\"limit\":");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 400);
  EXPECT_EQ(Json::parse(reply->body), Json("Invalid JSON body"));
  EXPECT_EQ(fixture_.calls.size(), 0u);
}

// A refused request: what it sends, and the status and text it must receive.
struct Refusal {
  std::string name;
  httplib::Headers headers;
  std::string path;
  int status;
  std::string text;
};

httplib::Headers with_token(std::string token, httplib::Headers extra = {}) {
  extra.emplace("X-Tavrelo-Window", std::move(token));
  return extra;
}

TEST_F(PageServerBridge, RefusedRequestsReachNoHandler) {
  const std::string main_token = fixture_.token("main");
  std::string altered = main_token;
  altered[10] = altered[10] == 'a' ? 'b' : 'a';
  const std::string other_port = std::to_string(port() + 1);
  const std::string own_port = std::to_string(port());
  const std::string no_token = "Missing or invalid window token";

  const std::vector<Refusal> refusals = {
      {"no token", {}, "/ipc/get_snippets", 401, no_token},
      {"wrong token", with_token(altered), "/ipc/get_snippets", 401, no_token},
      {"token in the query instead of the header", {}, "/ipc/get_snippets?wt=" + main_token, 401, no_token},
      {"foreign origin", with_token(main_token, {{"Origin", "http://evil.example"}}), "/ipc/get_snippets",
       403, "Forbidden origin"},
      {"origin on another port", with_token(main_token, {{"Origin", "http://127.0.0.1:" + other_port}}),
       "/ipc/get_snippets", 403, "Forbidden origin"},
      {"https origin", with_token(main_token, {{"Origin", "https://127.0.0.1:" + own_port}}),
       "/ipc/get_snippets", 403, "Forbidden origin"},
      {"null origin", with_token(main_token, {{"Origin", "null"}}), "/ipc/get_snippets", 403,
       "Forbidden origin"},
      {"foreign host (DNS rebinding)", with_token(main_token, {{"Host", "attacker.example:" + own_port}}),
       "/ipc/get_snippets", 403, "Forbidden host"},
      {"host on another port", with_token(main_token, {{"Host", "127.0.0.1:" + other_port}}),
       "/ipc/get_snippets", 403, "Forbidden host"},
      {"two hosts, the own one first",
       with_token(main_token, {{"Host", "127.0.0.1:" + own_port}, {"Host", "evil.example"}}),
       "/ipc/get_snippets", 400, "More than one Host header"},
      {"command outside the window's allow-list", with_token(fixture_.token("magic-menu")),
       "/ipc/get_snippets", 403, "Command get_snippets not allowed by ACL"},
      {"framework command outside the allow-list", with_token(main_token), "/ipc/plugin:window%7Cdestroy",
       403, "Command plugin:window|destroy not allowed by ACL"},
  };
  for (const Refusal& refusal : refusals) {
    auto reply = fixture_.client().Post(refusal.path.c_str(), refusal.headers, "{}", "application/json");
    ASSERT_TRUE(reply) << refusal.name;
    EXPECT_EQ(reply->status, refusal.status) << refusal.name;
    EXPECT_EQ(Json::parse(reply->body, nullptr, false), Json(refusal.text)) << refusal.name;
  }
  EXPECT_EQ(fixture_.calls.size(), 0u) << "a refused request reached a handler";
}

TEST(PageServerFrameworkCommands, AGrantedFrameworkCommandTheHostDoesNotServeSaysSo) {
  BridgeFixture fixture;
  PageServerOptions options;
  options.acl.grant("main", "plugin:dialog|open");
  fixture.start(std::move(options));
  auto reply = fixture.call("main", "plugin:dialog%7Copen");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 400);
  EXPECT_EQ(Json::parse(reply->body), Json("Command plugin:dialog|open is not available in this build"));
}

TEST_F(PageServerBridge, MalformedFrameworkCommandNamesAreNotFound) {
  for (std::string path :
       {"/ipc/plugin:window%0A%7Cdestroy", "/ipc/plugin:%7Cx", "/ipc/plugin:a%7Cb%7Cc", "/ipc/plugin:"}) {
    auto reply =
        fixture_.client().Post(path.c_str(), with_token(fixture_.token("main")), "{}", "application/json");
    ASSERT_TRUE(reply) << path;
    EXPECT_EQ(reply->status, 404) << path;
  }
}

// Sends only the head of a call announcing a large body, and returns the status line.
std::string status_line_of_headless_call(std::uint16_t port, const std::string& extra_headers) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return "connect failed";
  timeval timeout{30, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
  std::string head = "POST /ipc/get_snippets HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                     "\r\nContent-Type: application/json\r\nContent-Length: 104857600\r\n" + extra_headers +
                     "\r\n";
  ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
  std::string reply;
  char buffer[512];
  ssize_t got;
  while (reply.find("\r\n") == std::string::npos && (got = ::recv(fd, buffer, sizeof(buffer), 0)) > 0) {
    reply.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return reply.substr(0, reply.find("\r\n"));
}

TEST_F(PageServerBridge, CallWithoutATokenIsRefusedBeforeItsBodyIsRead) {
  // Had the server waited for the 100 MiB body, no 401 would come before the body.
  EXPECT_EQ(status_line_of_headless_call(port(), ""), "HTTP/1.1 401 Unauthorized");
  EXPECT_EQ(fixture_.calls.size(), 0u);
}

TEST_F(PageServerBridge, TokenOfADestroyedWindowIsRefused) {
  std::string token = fixture_.token("main");
  ASSERT_TRUE(fixture_.windows.destroy("main").ok());
  auto reply =
      fixture_.client().Post("/ipc/get_snippets", {{"X-Tavrelo-Window", token}}, "{}", "application/json");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 401);
  EXPECT_EQ(fixture_.calls.size(), 0u);
}

TEST_F(PageServerBridge, OwnOriginUnderEitherHostNameIsAccepted) {
  std::string port = std::to_string(this->port());
  for (auto [host, origin] : {std::pair{"localhost:" + port, "http://localhost:" + port},
                              std::pair{"LocalHost:" + port, "http://127.0.0.1:" + port},
                              std::pair{"127.0.0.1:" + port, "http://localhost:" + port}}) {
    httplib::Headers headers{
        {"X-Tavrelo-Window", fixture_.token("main")}, {"Host", host}, {"Origin", origin}};
    auto reply = fixture_.client().Post("/ipc/get_snippets", headers, "{}", "application/json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200) << host << " " << origin;
  }
  EXPECT_EQ(fixture_.calls.size(), 3u);
}

// An argument the window's table limits is checked before the command runs.
TEST(PageServerArgumentLimits, ALimitedArgumentOutsideTheWindowsListIsRefusedBeforeTheHandler) {
  BridgeFixture fixture;
  WindowOptions chatbot;
  chatbot.label = "ai-chatbot";
  chatbot.visible = false;
  ASSERT_TRUE(fixture.windows.create(chatbot).ok());
  fixture.registry->add("set_preference", [&](const commands::CommandCall& call) -> Result<Json> {
    fixture.calls.add(call);
    return Json(nullptr);
  });
  PageServerOptions options;
  options.acl.grant("ai-chatbot", "set_preference");
  options.acl.grant("main", "set_preference");
  options.acl.limit_argument("ai-chatbot", "set_preference", "key", {"text_model"});
  fixture.start(std::move(options));

  auto refused =
      fixture.call("ai-chatbot", "set_preference", R"({"key":"ollama_url","value":"http://evil"})");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 403);
  EXPECT_EQ(Json::parse(refused->body),
            Json("Window ai-chatbot may not call set_preference with key \"ollama_url\""));
  EXPECT_EQ(fixture.calls.size(), 0u);

  for (const auto& [label, body] :
       {std::pair{"ai-chatbot", R"({"key":"text_model","value":"llama3"})"},
        std::pair{"main", R"({"key":"ollama_url","value":"http://127.0.0.1:1"})"}}) {
    auto reply = fixture.call(label, "set_preference", body);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200) << label;
  }
  EXPECT_EQ(fixture.calls.size(), 2u);
}

TEST(PageServerShutdown, ACallWaitingForItsCommandIsAnsweredWhenTheServerStops) {
  BridgeFixture fixture;
  std::promise<void> entered;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // The handler keeps its own handle on `released`: it may still be leaving `wait` when the test
  // body ends.
  fixture.registry->add("get_snippets", [&entered, released](const commands::CommandCall&) -> Result<Json> {
    entered.set_value();
    released.wait();
    return Json(nullptr);
  });
  PageServerOptions options;
  options.acl.grant("main", "get_snippets");
  fixture.start(std::move(options));

  auto reply = std::async(std::launch::async, [&] { return fixture.call("main", "get_snippets"); });
  entered.get_future().wait();
  fixture.server->stop();
  auto result = reply.get();
  release.set_value();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 503);
  EXPECT_EQ(Json::parse(result->body), Json("The program is shutting down"));
}

}  // namespace
}  // namespace tavrelo::host
