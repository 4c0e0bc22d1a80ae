#include <gtest/gtest.h>

#include "host/bridge_fixture.h"
#include "host/bridge/event_streams.h"

namespace tavrelo::host {
namespace {

using tests::BridgeFixture;
using tests::StreamReader;

class PageServerEvents : public ::testing::Test {
 protected:
  // The menu may send events to every window, not to one window in particular.
  void SetUp() override {
    PageServerOptions options;
    options.acl.grant_all("main", std::vector<std::string>{"plugin:event|emit", "plugin:event|emit_to"});
    options.acl.grant("magic-menu", "plugin:event|emit");
    fixture_.start(std::move(options));
  }

  // A stream for `label`, its token sent in the header or (as EventSource must) in the query.
  std::unique_ptr<StreamReader> open(std::string_view label, bool token_in_query) {
    std::string token = fixture_.token(label);
    if (token_in_query)
      return std::make_unique<StreamReader>(port(), httplib::Headers{}, "/ipc/events?wt=" + token);
    return std::make_unique<StreamReader>(port(), httplib::Headers{{"X-Tavrelo-Window", token}},
                                          "/ipc/events");
  }
  std::uint16_t port() const { return fixture_.server->port(); }

  BridgeFixture fixture_;
};

TEST_F(PageServerEvents, EventsReachTheirWindowOnly) {
  auto main = open("main", false);
  auto menu = open("magic-menu", true);
  ASSERT_TRUE(main->wait_for(tests::kStreamOpened));
  ASSERT_TRUE(menu->wait_for(tests::kStreamOpened));
  EXPECT_EQ(main->status(), 200);

  fixture_.events.emit_to("main", "tavrelo:snippets-updated", Json{{"count", 3}});
  fixture_.events.emit_all("clipboard-updated", nullptr);
  fixture_.events.emit_to("magic-menu", "search-mode-activated", nullptr);

  std::string main_update = event_stream_message({"tavrelo:snippets-updated", Json{{"count", 3}}});
  std::string shared = event_stream_message({"clipboard-updated", nullptr});
  std::string menu_only = event_stream_message({"search-mode-activated", nullptr});
  ASSERT_TRUE(main->wait_for(shared));
  ASSERT_TRUE(menu->wait_for(menu_only));

  EXPECT_NE(main->text().find(main_update), std::string::npos);
  EXPECT_EQ(main->text().find(menu_only), std::string::npos);
  EXPECT_EQ(menu->text().find(main_update), std::string::npos);
  EXPECT_NE(menu->text().find(shared), std::string::npos);
  // Order within one window's stream is kept.
  EXPECT_LT(menu->text().find(shared), menu->text().find(menu_only));
}

TEST_F(PageServerEvents, PagesSendEventsToOtherWindowsWithinTheirAllowList) {
  auto main = open("main", true);
  auto menu = open("magic-menu", true);
  ASSERT_TRUE(main->wait_for(tests::kStreamOpened));
  ASSERT_TRUE(menu->wait_for(tests::kStreamOpened));

  auto to_menu =
      fixture_.call("main", "plugin:event|emit_to",
                    R"({"target":"magic-menu","event":"search-mode-activated","payload":{"q":"ab"}})");
  ASSERT_TRUE(to_menu);
  EXPECT_EQ(to_menu->status, 200) << to_menu->body;
  EXPECT_EQ(to_menu->body, "null");
  auto to_all = fixture_.call("magic-menu", "plugin:event|emit",
                              R"({"event":"cache:invalidated","payload":{"surface":"snippets"}})");
  ASSERT_TRUE(to_all);
  EXPECT_EQ(to_all->status, 200) << to_all->body;

  std::string directed = event_stream_message({"search-mode-activated", Json{{"q", "ab"}}});
  std::string shared = event_stream_message({"cache:invalidated", Json{{"surface", "snippets"}}});
  ASSERT_TRUE(menu->wait_for(shared));
  ASSERT_TRUE(main->wait_for(shared));
  EXPECT_NE(menu->text().find(directed), std::string::npos);
  EXPECT_EQ(main->text().find(directed), std::string::npos);

  auto refused = fixture_.call("magic-menu", "plugin:event|emit_to", R"({"target":"main","event":"x"})");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 403);
  EXPECT_EQ(Json::parse(refused->body), Json("Command plugin:event|emit_to not allowed by ACL"));
  auto invalid = fixture_.call("main", "plugin:event|emit", R"({"event":"tavrelo://focus-changed"})");
  ASSERT_TRUE(invalid);
  EXPECT_EQ(invalid->status, 400);
  EXPECT_EQ(Json::parse(invalid->body), Json("Event tavrelo://focus-changed is sent by the program only"));
}

TEST(EventStreamMessage, IsOneDataLineWithNameAndPayload) {
  EXPECT_EQ(event_stream_message({"tasks:updated", Json{{"text", "a\nb"}}}),
            "data: {\"event\":\"tasks:updated\",\"payload\":{\"text\":\"a\\nb\"}}\n\n");
}

TEST_F(PageServerEvents, StreamWithoutAValidTokenIsRefused) {
  StreamReader anonymous(port(), {}, "/ipc/events");
  StreamReader forged(port(), {}, "/ipc/events?wt=" + std::string(64, 'a'));
  EXPECT_EQ(anonymous.status(), 401);
  EXPECT_EQ(forged.status(), 401);
  EXPECT_EQ(fixture_.events.subscriber_count("main"), 0u);
}

TEST_F(PageServerEvents, StreamFromAForeignOriginIsRefused) {
  StreamReader foreign(port(),
                       {{"X-Tavrelo-Window", fixture_.token("main")}, {"Origin", "http://evil.example"}},
                       "/ipc/events");
  EXPECT_EQ(foreign.status(), 403);
  EXPECT_EQ(fixture_.events.subscriber_count("main"), 0u);
}

TEST_F(PageServerEvents, StoppingTheServerEndsOpenStreams) {
  auto main = open("main", false);
  ASSERT_TRUE(main->wait_for(tests::kStreamOpened));
  fixture_.server->stop();
  EXPECT_EQ(fixture_.events.subscriber_count("main"), 0u);
}

}  // namespace
}  // namespace tavrelo::host
