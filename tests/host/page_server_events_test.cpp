#include <gtest/gtest.h>

#include "bridge_fixture.h"
#include "host/event_streams.h"

namespace tavrelo::host {
namespace {

using testing::BridgeFixture;
using testing::StreamReader;

constexpr std::string_view kOpened = ": connected";

class PageServerEvents : public ::testing::Test {
 protected:
  void SetUp() override { fixture_.start(); }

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
  ASSERT_TRUE(main->wait_for(kOpened));
  ASSERT_TRUE(menu->wait_for(kOpened));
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
  ASSERT_TRUE(main->wait_for(kOpened));
  fixture_.server->stop();
  EXPECT_EQ(fixture_.events.subscriber_count("main"), 0u);
}

}  // namespace
}  // namespace tavrelo::host
