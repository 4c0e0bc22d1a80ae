#include "activity/worker/focus_session.h"

#include <gtest/gtest.h>

#include <vector>

#include "activity/worker/topic_cluster.h"
#include "activity_rows.h"

namespace tavrelo::activity {
namespace {

using tests::at;
using tests::sample;

std::vector<RawActivityEvent> apps(std::initializer_list<const char*> names) {
  std::vector<RawActivityEvent> events;
  for (const char* name : names) events.push_back(sample("2026-03-10T09:00:00Z", name));
  return events;
}

TEST(CountContextSwitches, CountsEveryChangeOfAppTheFirstEventIncluded) {
  const struct {
    std::vector<RawActivityEvent> events;
    std::uint32_t switches;
  } cases[] = {
      {{}, 0},
      {apps({"code", "code", "code"}), 1},
      {apps({"code", "term", "code", "term", "web", "chat"}), 6},
      {apps({"code", "code", "term", "term", "code"}), 3},
      {apps({"Code", "code"}), 2},  // names compare exactly
  };
  for (const auto& c : cases) EXPECT_EQ(count_context_switches(c.events), c.switches);
}

RawActivityEvent typed(const char* app, std::string value) {
  return sample("2026-03-10T09:00:00Z", app, "input_density", std::move(value));
}
RawActivityEvent output(const char* app, const char* type = "file_modified",
                        std::optional<std::string> value = {}) {
  return sample("2026-03-10T09:00:00Z", app, type, std::move(value));
}
RawActivityEvent watching(const char* app) {
  return sample("2026-03-10T09:00:00Z", app, "active_window",
                "category:Entertainment;app:" + std::string(app));
}

TEST(DeriveFocusSession, KindFollowsOutputRatioKeystrokesAndEntertainment) {
  const struct {
    const char* name;
    std::vector<RawActivityEvent> events;
    FocusSessionType type;
    std::int32_t output_counter;
  } cases[] = {
      // 2 outputs of 5 events: a ratio of exactly 0.4.
      {"ratio 0.4 with keystrokes:100 in a later part",
       {output("code"), output("code"), typed("code", "wpm:40;keystrokes:100;backspaces:3"),
        typed("code", "x"), typed("code", "y")},
       FocusSessionType::DeepWork,
       2},
      {"99 keystrokes are no signal",
       {output("code"), output("code"), typed("code", "keystrokes:99"), typed("code", "x"),
        typed("code", "y")},
       FocusSessionType::LightWork,
       2},
      {"only the first keystrokes part counts",
       {output("code"), output("code"), typed("code", "keystrokes:5;keystrokes:500"), typed("code", "x"),
        typed("code", "y")},
       FocusSessionType::LightWork,
       2},
      {"a later event can still give the signal",
       {output("code"), output("code"), typed("code", "keystrokes:abc"), typed("code", "keystrokes:250"),
        typed("code", "y")},
       FocusSessionType::DeepWork,
       2},
      {"1 output of 3 events is below 0.4",
       {output("code"), typed("code", "keystrokes:900"), typed("code", "x")},
       FocusSessionType::LightWork,
       1},
      {"git changed_files counts its number, a bad number nothing",
       {output("code", "git_signal", "changed_files:3"), output("code", "git_signal", "changed_files:x"),
        output("code", "git_signal", "files:9"), typed("code", "keystrokes:100")},
       FocusSessionType::DeepWork,
       3},
      {"entertainment with six switches",
       {watching("video"), typed("a", "x"), typed("b", "x"), typed("c", "x"), typed("d", "x"),
        typed("e", "x")},
       FocusSessionType::Distracted,
       0},
      {"entertainment with five switches",
       {watching("video"), typed("a", "x"), typed("b", "x"), typed("c", "x"), typed("d", "x"),
        typed("d", "x")},
       FocusSessionType::LightWork,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DerivedSession session = derive_focus_session(c.events);
    EXPECT_EQ(session.focus_session_type, c.type);
    EXPECT_EQ(session.output_counter, c.output_counter);
    EXPECT_FLOAT_EQ(session.evidence_density_score,
                    static_cast<float>(c.output_counter) / static_cast<float>(c.events.size()));
  }
}

TEST(DeriveFocusSession, TakesItsTimesFromTheEndsAndItsTagFromTheFirstNamedApp) {
  std::vector<RawActivityEvent> events = {sample("2026-03-10T09:00:00Z", "  "),
                                          sample("2026-03-10T09:01:00Z", " Code \t"),
                                          sample("2026-03-10T09:02:00Z", "term")};
  events.back().timestamp_end = at("2026-03-10T09:02:30Z");
  const DerivedSession session = derive_focus_session(events);
  EXPECT_EQ(session.session_start, at("2026-03-10T09:00:00Z"));
  EXPECT_EQ(session.session_end, at("2026-03-10T09:02:30Z"));
  EXPECT_EQ(session.project_tag, "Code");
  EXPECT_EQ(session.context_switch_count, 3);
  EXPECT_EQ(session.blocker_signal, std::nullopt);

  EXPECT_EQ(derive_focus_session(apps({"", " "})).project_tag, std::nullopt);
}

RawActivityEvent titled(const char* app, std::optional<std::string> window,
                        std::optional<std::string> tab = {}, std::optional<std::string> domain = {},
                        std::optional<std::string> file = {}) {
  RawActivityEvent event = sample("2026-03-10T09:00:00Z", app);
  event.window_title = std::move(window);
  event.tab_title = std::move(tab);
  event.browser_domain = std::move(domain);
  event.active_file_title = std::move(file);
  return event;
}

TEST(TopicCluster, KeepsWordsThatAtLeastTwoAppsShare) {
  const struct {
    const char* name;
    std::vector<RawActivityEvent> events;
    std::optional<std::string> topic;
  } cases[] = {
      {"one shared word of five letters",
       {titled("code", "parser.cpp tavrelo"), titled("web", "Parser docs")},
       "parser"},
      {"two-letter words and stopwords never count",
       {titled("code", "Go the file window google"), titled("web", "go THE File Window Google")},
       std::nullopt},
      {"three-letter words do", {titled("code", "sql notes"), titled("web", "SQL")}, "sql"},
      {"one app alone has no topic", {titled("code", "parser"), titled("code", "parser")}, std::nullopt},
      {"an app with only stopwords still counts as an app",
       {titled("code", "the"), titled("web", "parser"), titled("chat", "parser")},
       "parser"},
      {"an event without any text adds no app",
       {titled("code", "parser"), titled("web", std::nullopt)},
       std::nullopt},
      {"most shared first, three at most",
       {titled("a", "alpha beta gamma delta"), titled("b", "alpha beta gamma"), titled("c", "alpha beta"),
        titled("d", "alpha delta")},
       "alpha, beta, delta"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(topic_cluster(c.events), c.topic);
  }
}

TEST(TopicCluster, LowerCasesAndSplitsWordsOfAnyScript) {
  const std::vector<RawActivityEvent> events = {
      titled("code", "ÜBERSICHT—Projekt"), titled("web", std::nullopt, "übersicht: projekt", "wiki.org")};
  const auto topic = topic_cluster(events);
  ASSERT_TRUE(topic);
  EXPECT_TRUE(*topic == "projekt, übersicht" || *topic == "übersicht, projekt") << *topic;
}

}  // namespace
}  // namespace tavrelo::activity
