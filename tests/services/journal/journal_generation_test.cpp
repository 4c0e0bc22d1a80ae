#include "services/journal/journal_generation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "activity/journal/journal_entries.h"
#include "activity/screenshots/screenshot_files.h"
#include "database/analytics/analytics_ids.h"
#include "journal_fixture.h"
#include "utils/base64.h"

namespace tavrelo::journal::tests {
namespace {

using Texts = std::vector<std::string>;

const std::string kEmptyDayPrompt =
    "\nToday's events:\nNo recorded activity today.\n\n\n\n\n"
    "Write a comprehensive, detailed human journal entry for 2026-03-02 (2026-03-02).";

class JournalGenerationTest : public JournalTest {
 protected:
  // One raw_events row created at `at`; the SQL literals of title and value are given as written.
  static std::string raw_event(const std::string& at, const std::string& app, const std::string& title,
                               const std::string& type, const std::string& value,
                               const std::string& start_literal = "") {
    const std::string start = start_literal.empty() ? "'" + at + "'" : start_literal;
    return "(" + start + ", '" + at + "', '" + app + "', " + title + ", '" + type + "', " + value +
           ", 'safe', '" + at + "')";
  }
  Status generate(unsigned day = 2) { return generate_journal_for_date(*key_, db_path_, march(day)); }
  Texts journal_row(const std::string& id) {
    Texts row;
    for (const char* column : {"date", "title", "emoji", "truth_score", "dominant_state", "journal_json",
                               "rendered_markdown", "created_at = updated_at"})
      for (auto& value :
           activity_texts(std::string("SELECT ") + column + " FROM journals WHERE id = '" + id + "'"))
        row.push_back(value);
    return row;
  }
};

TEST_F(JournalGenerationTest, AnEmptyDayAsksTheModelThreeTimesAndStoresOneRow) {
  const std::string journal = "## What I did\nNothing was recorded, so I rested.\n\n";
  reply_with({journal, "  \"A Restful Day Off\"  ", "🌿✨ calm"});
  ASSERT_TRUE(generate().ok());

  const auto bodies = generate_bodies();
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_EQ(bodies[0]["system"], prompt_file("journal_system", {"Casual", "English", "English"}));
  EXPECT_EQ(bodies[0]["prompt"], kEmptyDayPrompt);
  EXPECT_EQ(bodies[0]["prompt"], prompt_file("journal_user", {"", "No recorded activity today.", "", "", "",
                                                              "2026-03-02", "2026-03-02"}));
  EXPECT_FALSE(bodies[0].contains("images"));
  EXPECT_FALSE(bodies[0].contains("options"));
  EXPECT_EQ(bodies[1]["system"], prompt_file("title_system"));
  EXPECT_EQ(bodies[1]["prompt"], prompt_file("title_user", {journal}));
  EXPECT_EQ(bodies[2]["system"], prompt_file("emoji_system"));
  EXPECT_EQ(bodies[2]["prompt"], prompt_file("emoji_user", {"deep_work", journal}));

  EXPECT_EQ(journal_row("manual_1772409600"),
            (Texts{"2026-03-02", "A Restful Day Off", "🌿", "85", "deep_work", "{}", journal, "1"}));
  EXPECT_EQ(activity_texts("SELECT created_at FROM journals"), Texts{"2026-03-02T15:00:00+00:00"});
  EXPECT_EQ(testing::first_column_texts(
                "SELECT feature || ' ' || surface || ' ' || action || ' ' || outcome || ' ' || "
                "(duration_ms IS NOT NULL) FROM analytics_events WHERE source_id = ?1",
                {database::opaque_source_id("journal", "manual_1772409600")}),
            Texts{"journal journal journal_generated success 1"});
}

TEST_F(JournalGenerationTest, TheRowIsStampedInUtcWhateverTheMachinesZone) {
  testing::ScopedTimeZone zone("Asia/Jakarta");
  reply_with({"Done.", "Title", "1"});
  ASSERT_TRUE(generate().ok());
  const Texts stamps = activity_texts("SELECT created_at FROM journals");
  EXPECT_EQ(stamps, Texts{"2026-03-02T15:00:00+00:00"});
  ASSERT_EQ(stamps.size(), 1u);
  EXPECT_EQ(activity::journal_time_of_day(stamps[0]), "15:00");
}

TEST_F(JournalGenerationTest, TheDaysRecordsFillThePromptInTheirBlocks) {
  set_preference("journal_language", "Deutsch");
  set_preference("journal_tone", "");
  // Out of the day, in insertion order out of time order, two at the same instant (the later
  // insert is listed first) and one whose start time is unreadable.
  activity_sql(
      "INSERT INTO raw_events (timestamp_start, timestamp_end, app_name, window_title, event_type, "
      "event_value, privacy_level, created_at) VALUES " +
      raw_event("2026-03-01T23:00:00+00:00", "Yesterday", "NULL", "window_focus", "NULL") + "," +
      raw_event("2026-03-02T09:30:00+00:00", "Editor", "'notes.md'", "active_window", "NULL") + "," +
      raw_event("2026-03-02T09:00:00+00:00", "Terminal", "NULL", "window_focus", "NULL") + "," +
      raw_event("2026-03-02T09:31:00+00:00", "Editor", "NULL", "input_density", "'keystrokes:100'") + "," +
      raw_event("2026-03-02T09:45:00+00:00", "Mail", "NULL", "window_focus", "NULL") + "," +
      raw_event("2026-03-02T09:45:00+00:00", "Chat", "NULL", "window_focus", "NULL") + "," +
      raw_event("2026-03-02T09:50:00+00:00", "Broken", "NULL", "window_focus", "NULL", "'soon'"));
  activity_sql(
      "INSERT INTO derived_sessions (id, session_start, session_end, focus_session_type, topic_cluster) "
      "VALUES "
      "('old', '2026-03-01T08:00:00+00:00', '2026-03-01T09:00:00+00:00', 'recovery', 'Sleep'),"
      "('s1', '2026-03-02T09:00:00+00:00', '2026-03-02T10:00:00+00:00', 'distracted', 'Mail'),"
      "('s2', '2026-03-02T10:00:00+00:00', '2026-03-02T11:00:00+00:00', 'deep_work', NULL),"
      "('s3', '2026-03-02T11:00:00+00:00', '2026-03-03T01:00:00+00:00', 'distracted', 'Chat');");
  for (int i = 0; i < 11; ++i) {
    const std::string n = std::to_string(i);
    activity_sql(
        "INSERT INTO user_corrections (journal_id, correction_type, old_value, new_value, created_at) VALUES "
        "('j', 'claim', 'said " +
        n + "', 'meant " + n + "', '2026-02-01T10:" + (i < 10 ? "0" : "") + n + ":00+00:00')");
  }
  reply_with({"Ein Tag.", "Titel", ""});
  ASSERT_TRUE(generate().ok());

  std::string corrections = "\nUser Corrections (Do NOT repeat these false claims):\n";
  for (int i = 10; i >= 1; --i)
    corrections +=
        "- Mistake: 'said " + std::to_string(i) + "'. Correction: 'meant " + std::to_string(i) + "'.\n";
  corrections.pop_back();
  const std::string expected_prompt =
      corrections + "\n\nToday's events:\n" +
      "[09:00] Switched to Terminal\n[09:30] Switched to Editor (notes.md)\n[09:31] Activity: "
      "keystrokes:100\n[09:45] Switched to Chat\n[09:45] Switched to Mail\n\n" +
      "\nSemantic Clustering shows the user is focused on: [- Distracted: Chat\n- DeepWork: General\n"
      "- Distracted: Mail]\n\n\n\nWrite a comprehensive, detailed human journal entry for 2026-03-02 "
      "(2026-03-02).";
  const auto bodies = generate_bodies();
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_EQ(bodies[0]["system"], prompt_file("journal_system", {"", "Deutsch", "Deutsch"}));
  EXPECT_EQ(bodies[0]["prompt"], expected_prompt);
  EXPECT_EQ(bodies[2]["prompt"], prompt_file("emoji_user", {"distracted", "Ein Tag."}));
  EXPECT_EQ(activity_texts("SELECT dominant_state || ' ' || emoji FROM journals"), Texts{"distracted 😵"});
}

TEST_F(JournalGenerationTest, TitleAndEmojiPromptsCarryTheJournalsFirstCharactersNotBytes) {
  // 600 characters of two bytes each: a byte cut would split one.
  std::string journal;
  for (int i = 0; i < 600; ++i) journal += "é";
  reply_with({journal, "T", "E"});
  ASSERT_TRUE(generate().ok());
  const auto bodies = generate_bodies();
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_EQ(bodies[1]["prompt"], prompt_file("title_user", {journal.substr(0, 1000)}));
  EXPECT_EQ(bodies[2]["prompt"], prompt_file("emoji_user", {"deep_work", journal.substr(0, 600)}));
}

TEST_F(JournalGenerationTest, TheDaysScreenshotsGoAlongOpenedAndAtMostThree) {
  const activity::ScreenshotFiles files(activity::activity_data_dir(), *key_);
  const std::vector<std::string> hashes{std::string(64, 'a'), std::string(64, 'b'), std::string(64, 'c'),
                                        std::string(64, 'd')};
  for (const std::size_t i : {0u, 2u, 3u}) {
    const std::string plain = "jpeg bytes " + std::to_string(i);
    ASSERT_TRUE(files
                    .write(activity::screenshot_file_name(hashes[i]),
                           std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()))
                    .ok());
  }
  std::string rows;
  for (const auto& hash : hashes)
    rows += std::string(rows.empty() ? "" : ",") + "('" + hash +
            "', 'pending', '2026-03-02T10:00:00+00:00', 't', 't', 'safe')";
  // A screenshot of another day, and (past the limit) the fourth of this one are left out; the
  // second's file is missing.
  activity_sql(
      "INSERT INTO processing_queue (screenshot_ref_hash, status, created_at, updated_at, expires_at, "
      "privacy_level) VALUES ('" +
      std::string(64, 'e') + "', 'pending', '2026-03-01T10:00:00+00:00', 't', 't', 'safe')," + rows);
  reply_with({"Seen on screen.", "T", "E"});
  ASSERT_TRUE(generate().ok());
  const auto bodies = generate_bodies();
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_EQ(bodies[0]["images"],
            (fakes::FakeJson{base64_encode("jpeg bytes 0"), base64_encode("jpeg bytes 2")}));
  EXPECT_FALSE(bodies[1].contains("images"));
}

TEST_F(JournalGenerationTest, MoreThanTwoHundredLinesAreSummarisedSliceBySlice) {
  std::string rows;
  for (int i = 0; i < 201; ++i) {
    const std::string created =
        format_rfc3339(parse_rfc3339("2026-03-02T08:00:00+00:00").value() + std::chrono::seconds(i));
    rows += std::string(rows.empty() ? "" : ",") + "('" + created + "', '" + created + "', 'App" +
            std::to_string(i) + "', NULL, 'window_focus', 'safe', '" + created + "')";
  }
  activity_sql(
      "INSERT INTO raw_events (timestamp_start, timestamp_end, app_name, window_title, event_type, "
      "privacy_level, created_at) VALUES " +
      rows);
  server_.set_generated_pieces({"summary"});
  ASSERT_TRUE(generate().ok());

  const auto bodies = generate_bodies();
  ASSERT_EQ(bodies.size(), 5u);
  std::vector<std::string> slice_prompts{bodies[0]["prompt"], bodies[1]["prompt"]};
  std::sort(slice_prompts.begin(), slice_prompts.end());
  std::string first_slice;
  for (int i = 0; i < 200; ++i)
    first_slice += (i ? "\n[08:" : "[08:") + std::string(i / 60 < 10 ? "0" : "") + std::to_string(i / 60) +
                   "] Switched to App" + std::to_string(i);
  EXPECT_EQ(slice_prompts[0], prompt_file("slice_user", {first_slice}));
  EXPECT_EQ(slice_prompts[1], prompt_file("slice_user", {"[08:03] Switched to App200"}));
  for (int i : {0, 1}) EXPECT_EQ(bodies[i]["system"], prompt_file("slice_system"));
  EXPECT_EQ(bodies[2]["prompt"],
            "\nToday's events:\n--- Activity Slice 1 ---\nsummary\n\n--- Activity Slice 2 "
            "---\nsummary\n\n\n\n\n\n\n"
            "Write a comprehensive, detailed human journal entry for 2026-03-02 (2026-03-02).");
}

TEST_F(JournalGenerationTest, RegeneratingADayReplacesItsRow) {
  reply_with({"First.", "One", "1"});
  ASSERT_TRUE(generate().ok());
  reply_with({"Second.", "Two", "2"});
  ASSERT_TRUE(generate().ok());
  reply_with({"Other day.", "Three", "3"});
  ASSERT_TRUE(generate(1).ok());
  EXPECT_EQ(activity_texts("SELECT id || ' ' || rendered_markdown FROM journals ORDER BY id"),
            (Texts{"manual_1772323200 Other day.", "manual_1772409600 Second."}));
}

TEST_F(JournalGenerationTest, FailuresEndTheGenerationWithoutARow) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string error;
  };
  const std::vector<Case> cases{
      {"model error",
       [&] {
         server_.script_once("/api/generate", {.status = 500, .body = R"({"error":"model exploded"})"});
       },
       "Ollama error: "},
      {"blank reply", [&] { reply_with({" \n\t "}); },
       "AI returned an empty response. Ensure Ollama is running and a model is configured."},
      {"server elsewhere", [&] { set_preference("ollama_url", "http://192.168.1.20:11434"); },
       "Ollama error: journal data is only sent to a model server on this computer"},
  };
  for (const auto& c : cases) {
    server_.reset();
    set_preference("ollama_url", server_.base_url());
    c.arrange();
    const Status outcome = generate();
    ASSERT_FALSE(outcome.ok()) << c.name;
    EXPECT_TRUE(outcome.error_text().starts_with(c.error)) << c.name << ": " << outcome.error_text();
    EXPECT_EQ(activity_texts("SELECT count(*) FROM journals"), Texts{"0"}) << c.name;
  }
  // The refused server address never saw a request.
  EXPECT_TRUE(server_.requests_to("/api/generate").empty());
}

TEST_F(JournalGenerationTest, AFailedTitleCallFallsBackToTheDay) {
  reply_with({"Journal."});
  server_.script_once("/api/generate", {.status = 500, .body = R"({"error":"busy"})"});
  reply_with({"🚀"});
  ASSERT_TRUE(generate().ok());
  EXPECT_EQ(activity_texts("SELECT title || ' ' || emoji FROM journals"),
            Texts{"Journal Entry for 2026-03-02 🚀"});
}

}  // namespace
}  // namespace tavrelo::journal::tests
