#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/journal/journal_day.h"
#include "services/journal/journal_event_lines.h"
#include "services/journal/journal_events_text.h"
#include "services/journal/journal_prompts.h"
#include "services/journal/journal_replies.h"
#include "services/journal/journal_sessions.h"
#include "support/scoped_time_zone.h"
#include "utils/rfc3339.h"

namespace tavrelo::journal {
namespace {

using activity::DerivedSession;
using activity::FocusSessionType;
using namespace std::chrono_literals;

JournalEvent event(const char* start, std::string type, std::string app,
                   std::optional<std::string> title = {}, std::optional<std::string> value = {}) {
  return JournalEvent{parse_rfc3339(start).value(), std::move(app), std::move(title), std::move(type),
                      std::move(value)};
}

DerivedSession session(FocusSessionType type, std::optional<std::string> topic = {}) {
  DerivedSession made;
  made.focus_session_type = type;
  made.topic_cluster = std::move(topic);
  return made;
}

struct EventLinesCase {
  const char* name;
  std::vector<JournalEvent> events;
  std::vector<std::string> lines;
};

TEST(JournalEventLines, FocusSwitchesActivityAndFiles) {
  const std::vector<EventLinesCase> cases{
      {"same window twice is one switch",
       {event("2026-03-02T09:00:00+00:00", "window_focus", "Editor", "main.cpp"),
        event("2026-03-02T09:01:00+00:00", "window_focus", "Editor", "main.cpp")},
       {"[09:00] Switched to Editor (main.cpp)"}},
      {"A, B, A is three switches across focus kinds",
       {event("2026-03-02T09:00:00+00:00", "window_focus", "Editor"),
        event("2026-03-02T09:05:00+00:00", "browser_navigation", "Browser", "Docs"),
        event("2026-03-02T09:10:00+00:00", "active_window", "Editor")},
       {"[09:00] Switched to Editor", "[09:05] Switched to Browser (Docs)", "[09:10] Switched to Editor"}},
      {"the capture's active_window reads as focus",
       {event("2026-03-02T23:59:00+07:00", "active_window", "Terminal", "make")},
       {"[16:59] Switched to Terminal (make)"}},
      {"activity and edited files need a value; other kinds add nothing",
       {event("2026-03-02T10:00:00+00:00", "input_density", "Editor", {}, "keystrokes:120"),
        event("2026-03-02T10:01:00+00:00", "input_density", "Editor"),
        event("2026-03-02T10:02:00+00:00", "file_modified", "Editor", {}, "notes.md"),
        event("2026-03-02T10:03:00+00:00", "file_modified", "Editor"),
        event("2026-03-02T10:04:00+00:00", "screenshot", "Editor", {}, "abc")},
       {"[10:00] Activity: keystrokes:120", "[10:02] Edited file: notes.md"}},
      {"a focus label equal to the initial empty label adds nothing",
       {event("2026-03-02T10:00:00+00:00", "window_focus", "")},
       {}},
      {"other lines between do not reset the last label",
       {event("2026-03-02T10:00:00+00:00", "window_focus", "Editor"),
        event("2026-03-02T10:01:00+00:00", "input_density", "Editor", {}, "keystrokes:5"),
        event("2026-03-02T10:02:00+00:00", "window_focus", "Editor")},
       {"[10:00] Switched to Editor", "[10:01] Activity: keystrokes:5"}},
  };
  for (const auto& c : cases) {
    JournalEventLines lines;
    for (const auto& e : c.events) lines.add(e);
    EXPECT_EQ(lines.lines(), c.lines) << c.name;
  }
}

TEST(JournalSessions, DominantStateClusteringAndFallbackEmoji) {
  EXPECT_EQ(dominant_state({}), "deep_work");
  EXPECT_EQ(clustering_block({}), "");
  EXPECT_EQ(dominant_state({session(FocusSessionType::Distracted), session(FocusSessionType::DeepWork),
                            session(FocusSessionType::Distracted)}),
            "distracted");
  EXPECT_EQ(dominant_state({session(FocusSessionType::Recovery)}), "recovery");
  EXPECT_EQ(
      clustering_block(
          {session(FocusSessionType::DeepWork), session(FocusSessionType::MeetingHeavy, "Budget")}),
      "\nSemantic Clustering shows the user is focused on: [- DeepWork: General\n- MeetingHeavy: Budget]\n");

  const std::vector<std::pair<std::string, std::string>> emojis{{"deep_work", "🧠"},  {"distracted", "😵"},
                                                                {"meeting_heavy", "📅"}, {"light_work", "💼"},
                                                                {"recovery", "🔋"},      {"anything", "📓"}};
  for (const auto& [state, emoji] : emojis) EXPECT_EQ(fallback_emoji(state), emoji) << state;
}

TEST(JournalReplies, TitleAndEmojiKeepOnlyWhatTheJournalStores) {
  struct Case {
    Result<std::string> reply;
    std::string title;
    std::string emoji;
  };
  const std::vector<Case> cases{
      {std::string(" \"A Quiet Day of Parsing\"\n"), "A Quiet Day of Parsing", "\""},
      {std::string("\"\"Quoted Twice\"\""), "Quoted Twice", "\""},
      {std::string("✍️ writing all day"), "✍️ writing all day", "✍"},
      {std::string("  🚀"), "🚀", "🚀"},
      {std::string(" \n\t"), "", "🧠"},
      {Error("connection refused"), "Journal Entry for 2026-03-02", "🧠"},
  };
  for (const auto& c : cases) {
    const std::string label = c.reply ? *c.reply : c.reply.error_text();
    EXPECT_EQ(journal_title(c.reply, "2026-03-02"), c.title) << label;
    EXPECT_EQ(journal_emoji(c.reply, "🧠"), c.emoji) << label;
  }
}

TEST(JournalDayWindow, LocalMidnightUnderTheCurrentOffsetAndTheUtcId) {
  const dates::Date date{std::chrono::year{2026}, std::chrono::month{3}, std::chrono::day{2}};
  const auto now = parse_rfc3339("2026-03-02T12:00:00+00:00").value();
  {
    testing::ScopedTimeZone zone("Asia/Jakarta");
    const JournalDay day = journal_day(date, now);
    EXPECT_EQ(format_rfc3339(day.start), "2026-03-01T17:00:00+00:00");
    EXPECT_EQ(format_rfc3339(day.end), "2026-03-02T17:00:00+00:00");
    EXPECT_EQ(day.text, "2026-03-02");
  }
  {
    testing::ScopedTimeZone zone("America/New_York");
    EXPECT_EQ(format_rfc3339(journal_day(date, now).start), "2026-03-02T05:00:00+00:00");
  }
  EXPECT_EQ(journal_id_for(date), "manual_1772409600");
}

TEST(JournalPrompts, ValuesFillThePlaceholdersInOrderAndAreNotSearchedAgain) {
  const std::string emoji = fill_prompt(JournalPrompt::EmojiUser, {"{}", "text {}"});
  EXPECT_NE(emoji.find("the dominant state '{}', choose ONE"), std::string::npos);
  EXPECT_TRUE(emoji.ends_with("nothing else:\n\ntext {}"));
  EXPECT_EQ(fill_prompt(JournalPrompt::SliceUser, {}), journal_prompt_text(JournalPrompt::SliceUser));
}

// Lines "line 1" … "line n".
std::vector<std::string> numbered_lines(std::size_t count) {
  std::vector<std::string> lines;
  for (std::size_t i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

TEST(JournalEventsText, UpToTwoHundredLinesGoVerbatimBeyondThatSlicesAreSummarised) {
  std::atomic<int> calls{0};
  const SliceSummarizer count_calls = [&](const std::string&, const std::string&) -> Result<std::string> {
    ++calls;
    return std::string("summary");
  };
  EXPECT_EQ(journal_events_text({}, count_calls), "No recorded activity today.");
  const auto two_hundred = numbered_lines(200);
  const std::string verbatim = journal_events_text(two_hundred, count_calls);
  EXPECT_TRUE(verbatim.starts_with("line 1\nline 2\n"));
  EXPECT_TRUE(verbatim.ends_with("line 199\nline 200"));
  EXPECT_EQ(calls.load(), 0);

  std::mutex mutex;
  std::vector<std::string> prompts;
  const SliceSummarizer summarize = [&](const std::string& prompt,
                                        const std::string&) -> Result<std::string> {
    std::lock_guard lock(mutex);
    prompts.push_back(prompt);
    if (prompt.ends_with("line 201")) return Error("model gone");
    return "- " + std::to_string(prompts.size()) + " done";
  };
  const std::string sliced = journal_events_text(numbered_lines(201), summarize);
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_TRUE(sliced.starts_with("--- Activity Slice 1 ---\n- "));
  EXPECT_TRUE(
      sliced.ends_with(" done\n\n--- Activity Slice 2 ---\nFailed to summarize slice: model gone\n\n"))
      << sliced;
}

TEST(JournalEventsText, AtMostFiveSlicesInFlightAndSummariesInSliceOrder) {
  std::atomic<int> in_flight{0};
  std::atomic<int> most{0};
  const SliceSummarizer summarize = [&](const std::string& prompt,
                                        const std::string&) -> Result<std::string> {
    const int now = ++in_flight;
    for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
    }
    std::this_thread::sleep_for(5ms);
    --in_flight;
    // The slice's first line names it.
    const auto first = prompt.find("line ");
    return prompt.substr(first, prompt.find('\n', first) - first);
  };
  const std::string text = journal_events_text(numbered_lines(12 * 200), summarize);
  EXPECT_LE(most.load(), 5);
  std::string expected;
  for (int slice = 1; slice <= 12; ++slice)
    expected += "--- Activity Slice " + std::to_string(slice) + " ---\nline " +
                std::to_string((slice - 1) * 200 + 1) + "\n\n";
  EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace tavrelo::journal
