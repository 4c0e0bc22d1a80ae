#include "host/framework/framework_commands.h"

#include <gtest/gtest.h>

#include "host/bridge/event_hub.h"
#include "host/queued_events.h"

namespace tavrelo::host {
namespace {

using tests::drain;

class EventCommands : public ::testing::Test {
 protected:
  void SetUp() override { add_event_commands(commands_, hub_); }

  EventHub hub_;
  FrameworkCommands commands_;
  std::shared_ptr<EventSubscription> main_ = hub_.subscribe("main");
  std::shared_ptr<EventSubscription> menu_ = hub_.subscribe("magic-menu");
};

TEST_F(EventCommands, EmitReachesEveryWindowAndEmitToOnlyItsTarget) {
  ASSERT_TRUE(
      commands_.call("magic-menu", "plugin:event|emit", {{"event", "tavrelo:theme"}, {"payload", "light"}}));
  ASSERT_TRUE(commands_.call(
      "main", "plugin:event|emit_to",
      {{"target", "magic-menu"}, {"event", "search-mode-activated"}, {"payload", {{"q", 1}}}}));
  ASSERT_TRUE(
      commands_.call("main", "plugin:event|emit_to",
                     {{"target", {{"kind", "WebviewWindow"}, {"label", "main"}}}, {"event", "self"}}));

  EXPECT_EQ(drain(*main_), (std::vector<PageEvent>{{"tavrelo:theme", "light"}, {"self", nullptr}}));
  EXPECT_EQ(drain(*menu_),
            (std::vector<PageEvent>{{"tavrelo:theme", "light"}, {"search-mode-activated", {{"q", 1}}}}));
}

TEST_F(EventCommands, EmitToAWindowWithoutPagesIsNotAnError) {
  EXPECT_TRUE(commands_.call("main", "plugin:event|emit_to", {{"target", "ai-chatbot"}, {"event", "x"}}));
  EXPECT_TRUE(drain(*main_).empty());
}

TEST_F(EventCommands, BadArgumentsAndHostEventsAreRefusedAndSendNothing) {
  struct Case {
    std::string_view command;
    Json arguments;
    std::string error;
  };
  const std::string bad_name = "Event names hold only letters, digits, '-', '/', ':' and '_'";
  const std::string bad_target = "Missing or invalid target window label";
  for (const Case& c : std::vector<Case>{
           {"plugin:event|emit", Json::object(), "Missing event name"},
           {"plugin:event|emit", {{"event", 7}}, "Missing event name"},
           {"plugin:event|emit", {{"event", ""}}, bad_name},
           {"plugin:event|emit", {{"event", "has space"}}, bad_name},
           {"plugin:event|emit", {{"event", "line\nbreak"}}, bad_name},
           {"plugin:event|emit", {{"event", std::string(257, 'a')}}, bad_name},
           {"plugin:event|emit",
            {{"event", "tavrelo://focus-changed"}},
            "Event tavrelo://focus-changed is sent by the program only"},
           {"plugin:event|emit_to", {{"event", "x"}}, bad_target},
           {"plugin:event|emit_to", {{"target", "a b"}, {"event", "x"}}, bad_target},
           {"plugin:event|emit_to", {{"target", {{"kind", "Any"}}}, {"event", "x"}}, bad_target},
           {"plugin:event|emit_to",
            {{"target", "main"}, {"event", "tavrelo://drag-drop"}},
            "Event tavrelo://drag-drop is sent by the program only"},
           {"plugin:event|emit", Json::array(), "The arguments of plugin:event|emit must be an object"},
       }) {
    Result<Json> answer = commands_.call("main", c.command, c.arguments);
    ASSERT_FALSE(answer.ok()) << c.arguments.dump();
    EXPECT_EQ(answer.error_text(), c.error) << c.arguments.dump();
  }
  EXPECT_TRUE(drain(*main_).empty());
  EXPECT_TRUE(drain(*menu_).empty());
}

TEST_F(EventCommands, OnlyTheEventCommandsAreHandled) {
  EXPECT_TRUE(commands_.handles("plugin:event|emit"));
  EXPECT_TRUE(commands_.handles("plugin:event|emit_to"));
  EXPECT_FALSE(commands_.handles("plugin:window|show"));
  EXPECT_EQ(commands_.call("main", "plugin:window|show", Json::object()).error_text(),
            "Command plugin:window|show not found");
}

}  // namespace
}  // namespace tavrelo::host
