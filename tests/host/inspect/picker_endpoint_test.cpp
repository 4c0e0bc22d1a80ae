// The element picker's endpoint over real HTTP: what a remote page may send, and everything it
// may not (each refusal shown never to reach the actions).
#include "host/inspect/picker_endpoint.h"

#include <gtest/gtest.h>

#include <mutex>

#include "host/bridge_fixture.h"
#include "commands/system/inspect_commands.h"
#include "commands/router/registry.h"
#include "commands/router/router.h"
#include "host/host.h"
#include "window_model/labels.h"
#include "snippet_engine/inspect/picker/picker_script.h"

namespace tavrelo::host {
namespace {

using tests::BridgeFixture;

constexpr const char* kPageOrigin = "https://shop.example";

struct Sent {
  std::string method = "POST";
  std::string path = "/__picker/submit";
  std::string body = R"j({"url":"https://shop.example/item","selector":"h1","content":"Mug"})j";
  std::optional<std::string> token;  // none: the endpoint's current one
  std::optional<std::string> origin = kPageOrigin;
  std::optional<std::string> host;  // none: the server's own
};

class PickerEndpointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture_.registry->add("get_snippets", [this](const commands::CommandCall& call) -> Result<Json> {
      fixture_.calls.add(call);
      return Json(nullptr);
    });
    endpoint_.set_actions({.submit =
                               [this](const inspect::PickerSelection& selection) {
                                 std::lock_guard guard(mutex_);
                                 submitted_.push_back(selection);
                                 return Status{};
                               },
                           .close =
                               [this] {
                                 std::lock_guard guard(mutex_);
                                 ++closes_;
                               }});
    PageServerOptions options;
    options.acl.grant_all("main", std::vector<std::string>{"get_snippets"});
    fixture_.start(std::move(options), [this](PageServer& server) {
      server.allow_foreign_origins(std::string(kPickerEndpointPath) + "/");
      server.add_routes(
          [this](httplib::Server& http, BodyLimits& bodies) { endpoint_.install(http, bodies); });
    });
    auto token = endpoint_.issue_token();
    ASSERT_TRUE(token.ok());
    token_ = *token;
  }

  httplib::Result send(const Sent& request) {
    httplib::Headers headers{{kPickerTokenHeader, request.token.value_or(token_)}};
    if (request.origin) headers.emplace("Origin", *request.origin);
    if (request.host) headers.emplace("Host", *request.host);
    auto client = fixture_.client();
    if (request.method == "GET") return client.Get(request.path.c_str(), headers);
    return client.Post(request.path.c_str(), headers, request.body, "application/json");
  }

  std::size_t actions_reached() {
    std::lock_guard guard(mutex_);
    return submitted_.size() + closes_;
  }

  BridgeFixture fixture_;
  PickerEndpoint endpoint_{fixture_.windows};
  std::string token_;
  std::mutex mutex_;
  std::vector<inspect::PickerSelection> submitted_;
  int closes_ = 0;
};

TEST_F(PickerEndpointTest, SubmitsAValidatedSelectionAndClosesForItsRemotePage) {
  auto submitted =
      send({.body = R"j({"url":"https://shop.example/item","selector":"h1","content":"Mug\u0000!"})j"});
  ASSERT_TRUE(submitted);
  EXPECT_EQ(submitted->status, 200) << submitted->body;
  EXPECT_EQ(submitted->get_header_value("Access-Control-Allow-Origin"), kPageOrigin);
  auto closed = send({.path = "/__picker/close", .body = "{}"});
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->status, 200);

  std::lock_guard guard(mutex_);
  ASSERT_EQ(submitted_.size(), 1u);
  EXPECT_EQ(submitted_[0].url, "https://shop.example/item");
  EXPECT_EQ(submitted_[0].selector, "h1");
  EXPECT_EQ(submitted_[0].content, "Mug!");
  EXPECT_EQ(closes_, 1);
}

TEST_F(PickerEndpointTest, PreflightAnswersWebOriginsOnly) {
  httplib::Headers asked{{"Origin", kPageOrigin},
                         {"Access-Control-Request-Method", "POST"},
                         {"Access-Control-Request-Headers", "content-type,x-tavrelo-picker"},
                         {"Access-Control-Request-Private-Network", "true"}};
  auto preflight = fixture_.client().Options("/__picker/submit", asked);
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 204);
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), kPageOrigin);
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Headers"), "Content-Type, X-Tavrelo-Picker");
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Private-Network"), "true");

  for (const char* origin : {"null", "file://", "chrome-extension://abc", "https://shop.example/path"}) {
    auto refused = fixture_.client().Options("/__picker/submit", {{"Origin", origin}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403) << origin;
    EXPECT_FALSE(refused->has_header("Access-Control-Allow-Origin")) << origin;
  }
  // The bridge's paths keep refusing foreign origins.
  auto bridge = fixture_.client().Options("/ipc/get_snippets", {{"Origin", kPageOrigin}});
  ASSERT_TRUE(bridge);
  EXPECT_EQ(bridge->status, 403);
}

TEST_F(PickerEndpointTest, RefusedRequestsReachNoAction) {
  const std::string host_of_server = "127.0.0.1:" + std::to_string(fixture_.server->port());
  const std::string too_large =
      R"j({"url":"https://shop.example/","selector":"p","content":")j" + std::string(300 * 1024, 'x') + "\"}";
  const std::pair<Sent, int> cases[] = {
      {{.token = ""}, 401},
      {{.token = std::string(64, '0')}, 401},
      {{.token = token_ + "0"}, 401},
      {{.origin = "null"}, 403},
      {{.origin = "https://shop.example/page"}, 403},
      {{.host = "evil.example:" + std::to_string(fixture_.server->port())}, 403},
      {{.path = "/__picker/emit"}, 404},
      {{.path = "/__picker/submit/more"}, 404},
      {{.body = "{not json"}, 400},
      {{.body = "[]"}, 400},
      {{.body = R"j({"url":"https://exa mple/","selector":"h1","content":""})j"}, 400},
      {{.body = R"j({"url":"javascript:alert(1)","selector":"h1","content":""})j"}, 400},
      {{.body = R"j({"url":"https://shop.example/}","selector":"h1","content":""})j"}, 400},
      {{.body = R"j({"url":"https://shop.example/","selector":"p}","content":""})j"}, 400},
      {{.body = R"j({"url":"https://shop.example/","selector":"a#{b","content":""})j"}, 400},
      {{.body = R"j({"url":"https://shop.example/#{x","selector":"p","content":""})j"}, 400},
      {{.body = R"j({"url":"https://shop.example/","selector":"p\u0000","content":""})j"}, 400},
      {{.body = R"j({"url":"https://shop.example/","selector":"  ","content":""})j"}, 400},
      {{.body = R"j({"url":"https://shop.example/","selector":"p"})j"}, 400},
      {{.body = too_large}, 413},
  };
  for (const auto& [request, status] : cases) {
    SCOPED_TRACE(request.path + " " + request.body.substr(0, 80) + " origin=" + request.origin.value_or("-") +
                 " host=" + request.host.value_or(host_of_server));
    auto reply = send(request);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, status) << reply->body;
  }
  // The picker's token is no window token: the command bridge stays shut to it.
  auto bridge =
      fixture_.client().Post("/ipc/get_snippets", {{"X-Tavrelo-Window", token_}}, "{}", "application/json");
  ASSERT_TRUE(bridge);
  EXPECT_EQ(bridge->status, 401);

  // A revoked token (closed picker) and a replaced one (new picker) are refused too.
  const std::string first = token_;
  ASSERT_TRUE(endpoint_.issue_token().ok());
  EXPECT_EQ(send({.token = first})->status, 401);
  endpoint_.revoke_token();
  EXPECT_EQ(send({.path = "/__picker/close", .body = "{}", .token = ""})->status, 401);

  EXPECT_EQ(actions_reached(), 0u);
  EXPECT_EQ(fixture_.calls.size(), 0u);
}

// The whole path on the host: the inspect commands open the picker window, whose script gets
// the endpoint and a token; the selection reaches every page and closes the picker.
class PickerOnHost : public ::testing::Test {
 protected:
  void SetUp() override {
    router_ = std::make_unique<commands::Router>(registry_, runtime_);
    HostOptions options;
    options.data_dir = temp_ / "data";
    host_ = std::make_unique<Host>(std::move(options), *router_, nullptr);
    ASSERT_TRUE(host_->start().ok());
    commands::register_inspect_commands(*registry_, {.desktop = host_->inspect_desktop(), .fetch = {}});
    WindowOptions main;
    main.label = "main";
    ASSERT_TRUE(host_->windows().create(main).ok());
  }

  Result<Json> invoke(const std::string& command, Json arguments = Json::object()) {
    return router_->invoke_and_wait({"main", command, std::move(arguments)});
  }

  // The endpoint the picker window's script was given.
  Json picker_endpoint() {
    auto state = host_->windows().state(kInspectPickerLabel);
    if (!state) return nullptr;
    const std::string& script = state->options.initialization_script;
    const std::string prefix = "window.__TAVRELO_PICKER_ENDPOINT__ = ";
    if (!script.starts_with(prefix)) return nullptr;
    return Json::parse(script.substr(prefix.size(), script.find(";\n") - prefix.size()), nullptr, false);
  }

  httplib::Result post(const Json& endpoint, const std::string& action, const Json& body) {
    const std::string origin = "http://127.0.0.1:" + std::to_string(host_->port());
    const std::string path = endpoint["url"].get<std::string>().substr(origin.size()) + "/" + action;
    httplib::Client client(origin);
    return client.Post(path.c_str(),
                       {{kPickerTokenHeader, endpoint["token"].get<std::string>()}, {"Origin", kPageOrigin}},
                       body.dump(), "application/json");
  }

  ::tavrelo::testing::TempDir temp_;
  runtime::Runtime runtime_{1, 1};
  std::shared_ptr<commands::CommandRegistry> registry_ = std::make_shared<commands::CommandRegistry>();
  std::unique_ptr<commands::Router> router_;
  std::unique_ptr<Host> host_;
};

TEST_F(PickerOnHost, OpenedPickerReportsThroughItsEndpointOnly) {
  ASSERT_TRUE(invoke("open_visual_inspect_picker", {{"url", "http://shop.example/old"}}).ok());
  const Json first = picker_endpoint();
  ASSERT_TRUE(first.is_object());
  ASSERT_TRUE(invoke("open_visual_inspect_picker", {{"url", "shop.example/item"}}).ok());
  const Json endpoint = picker_endpoint();
  ASSERT_TRUE(endpoint.is_object());

  const auto state = host_->windows().state(kInspectPickerLabel);
  EXPECT_EQ(state->options.url, "https://shop.example/item");
  EXPECT_EQ(state->title, "Tavrelo \u2014 Visual Element Picker");
  EXPECT_EQ(state->options.inner_size, (LogicalSize{1100, 750}));
  EXPECT_EQ(state->options.min_inner_size, (LogicalSize{800, 500}));
  EXPECT_NE(state->options.initialization_script.find(std::string(inspect::picker_script())),
            std::string::npos);
  EXPECT_EQ(endpoint["url"], "http://127.0.0.1:" + std::to_string(host_->port()) + "/__picker");
  // The script's token is not the window's: the page cannot use the command bridge.
  EXPECT_NE(endpoint["token"], *host_->windows().token_of(kInspectPickerLabel));
  EXPECT_NE(endpoint["token"], first["token"]);
  EXPECT_EQ(post(first, "close", Json::object())->status, 401);

  auto stream = host_->events().subscribe("main");
  const Json selection = {{"url", "https://shop.example/item"}, {"selector", "#price"}, {"content", "9.99"}};
  auto submitted = post(endpoint, "submit", selection);
  ASSERT_TRUE(submitted);
  EXPECT_EQ(submitted->status, 200) << submitted->body;

  ManualClock clock;
  auto event = stream->next(clock, Clock::Duration::zero());
  ASSERT_TRUE(event.has_value());
  EXPECT_EQ(event->name, "tavrelo:inspect-element-selected");
  EXPECT_EQ(event->payload, selection);
  EXPECT_FALSE(host_->windows().exists(kInspectPickerLabel));
  EXPECT_EQ(host_->windows().focused_label(), "main");
  // The closed picker's token is dead.
  EXPECT_EQ(post(endpoint, "submit", selection)->status, 401);
}

TEST_F(PickerOnHost, CloseDestroysOnlyThePicker) {
  ASSERT_TRUE(invoke("open_visual_inspect_picker", {{"url", "https://shop.example/"}}).ok());
  const Json endpoint = picker_endpoint();
  ASSERT_TRUE(endpoint.is_object());
  auto closed = post(endpoint, "close", Json::object());
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->status, 200);
  EXPECT_FALSE(host_->windows().exists(kInspectPickerLabel));
  EXPECT_TRUE(host_->windows().exists("main"));
  EXPECT_EQ(post(endpoint, "close", Json::object())->status, 401);
}

}  // namespace
}  // namespace tavrelo::host
