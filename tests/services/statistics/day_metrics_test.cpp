#include "services/statistics/day_metrics.h"

#include <gtest/gtest.h>

#include <string>

#include "database/shared_connection.h"
#include "services/statistics/statistics_fixture.h"
#include "support/shared_sql.h"
#include "utils/rfc3339.h"

namespace tavrelo::testing {
namespace {

// The day of the fixture's clock, 2025-03-05 in UTC.
class DayMetricsTest : public StatisticsFixture {
 protected:
  void SetUp() override {
    StatisticsFixture::SetUp();
    // Whatever storage seeded: each test states the day's rows itself.
    execute_shared_sql("DELETE FROM snippets; DELETE FROM groups; DELETE FROM analytics_events");
  }
  statistics::DayMetrics collect() {
    const auto start = parse_rfc3339("2025-03-05T00:00:00+00:00").value();
    auto metrics = database::shared_connection().with_connection([&](database::Connection& connection) {
      return Result<statistics::DayMetrics>(
          statistics::collect_day_metrics(connection, "2025-03-05", start, start + std::chrono::hours(24)));
    });
    EXPECT_TRUE(metrics.ok());
    return metrics.value_or(statistics::DayMetrics{});
  }
  std::string block() { return statistics::render_day_metrics_block(collect()); }
  static std::string ms(const char* rfc3339) {
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                              parse_rfc3339(rfc3339).value().time_since_epoch())
                              .count());
  }
};

TEST_F(DayMetricsTest, ADayWithoutOtherFeaturesHasNoBlock) {
  // Outside the day, or never in a block by themselves: none of these makes a section.
  completed_task("2025-03-04T23:59:59+00:00");
  expansion("2025-03-06T00:00:00+00:00");
  execute_shared_sql(
      "INSERT OR REPLACE INTO user_gamification (id, current_xp, current_level, current_streak) VALUES (1, "
      "500, 4, 2);"
      "INSERT INTO mfa_accounts (uuid, alias, account_name, created_at) VALUES ('a1', 'bank', 'me', 0)");
  const auto metrics = collect();
  EXPECT_TRUE(metrics.gamification.has_value()) << "total experience alone keeps the group";
  EXPECT_TRUE(metrics.mfa.has_value()) << "an account alone keeps the group";
  EXPECT_EQ(metrics.mfa->mfa_logins, 0);
  EXPECT_EQ(statistics::render_day_metrics_block(metrics), "");
}

TEST_F(DayMetricsTest, EveryFeatureOfTheDayHasItsSection) {
  const std::string day_ms = ms("2025-03-05T09:00:00+00:00");
  execute_shared_sql(
      "INSERT INTO todo_tasks (id, title, status, priority, created_at, completed_at, is_deleted) VALUES "
      "('t1', 'Write report', 'completed', 1, '2025-03-01T08:00:00+00:00', '2025-03-05T09:00:00+00:00', 0),"
      "('t2', 'Fix bug', 'completed', 2, '2025-03-01T08:00:00+00:00', '2025-03-05T09:10:00+00:00', 0),"
      "('t3', 'Call bank', 'completed', 4, '2025-03-01T08:00:00+00:00', '2025-03-05T09:20:00+00:00', 0),"
      "('t4', 'Gone', 'completed', 1, '2025-03-05T08:00:00+00:00', '2025-03-05T09:30:00+00:00', 1),"
      "('t5', 'Plan trip', 'active', 4, '2025-03-05T11:00:00+00:00', NULL, 0);"
      "INSERT INTO speech_history (entry_type, transcription_text, result_text, duration_ms, word_count, "
      "wpm, "
      "timestamp) VALUES ('dictation', 'a', 'a', 60000, 150, 100, " +
      day_ms +
      "),"
      "('translate', 'b', 'b', 90500, 250, 100, " +
      day_ms +
      "),"
      "('dictation', 'c', 'c', 1000, 5, 900, " +
      day_ms +
      "),"
      "('tts', 'd', 'd', 99000, 999, 100, " +
      day_ms +
      ");"
      "INSERT INTO speech_dictionary (word, replacement, created_at) VALUES ('tavrelo', 'Tavrelo', " +
      day_ms +
      ");"
      "INSERT INTO tts_history (text_content, word_count, duration_ms, wpm, voice_id, timestamp) VALUES "
      "('x', 300, 1500, 150, 'system-narrator', " +
      day_ms + "), ('y', 200, 2600, 0, '  ', " + day_ms +
      ");"
      "INSERT OR REPLACE INTO user_gamification (id, current_xp, current_level, current_streak) VALUES (1, "
      "250, 3, 4);"
      "INSERT INTO user_achievements (achievement_id, unlocked_at) VALUES ('first_steps', "
      "'2025-03-05T10:00:00+00:00');"
      "INSERT INTO clipboard_history (content, content_type, created_at) VALUES "
      "('x', 'Code', '2025-03-05T09:00:00+00:00'), ('y', 'Link', '2025-03-05T09:00:00+00:00'),"
      "('z', 'Text', '2025-03-05T09:00:00+00:00'), ('old', 'Code', '2025-03-04T09:00:00+00:00');"
      "INSERT INTO clipboard_entry_tags (entry_id, tag) VALUES (1, 'work'), (1, 'home'), (4, 'work');"
      "INSERT INTO companion_sessions (session_id, created_at, updated_at) VALUES "
      "('s1', '2025-03-05T09:00:00+00:00', 't');"
      "INSERT INTO companion_chat_history (session_id, role, content, created_at) VALUES "
      "('s1', 'user', 'hi', '2025-03-05T09:00:00+00:00'), ('s1', 'assistant', 'hello', "
      "'2025-03-05T09:00:01+00:00')");
  expansions("2025-03-05T09:00:00+00:00", 3, "sig");
  expansion("2025-03-05T09:00:00+00:00", "addr", 25);
  event({.occurred_at = "2025-03-05T09:00:00+00:00", .feature = "cross_feature", .action = "active_day"});
  event({.occurred_at = "2025-03-05T09:00:00+00:00", .feature = "mfa", .action = "mfa_triggered"}, 2);
  event({.occurred_at = "2025-03-05T09:00:00+00:00"}, 3);
  execute_shared_sql("UPDATE analytics_events SET source_id = 'mfa:bank' WHERE feature = 'mfa'");

  EXPECT_EQ(block(),
            "\nTavrelo Subsystem Productivity & Metrics:\n"
            "Task Management & Productivity:\n"
            // The weekly figure is the task statistics' own count, which keeps the deleted task.
            "- Tasks Completed Today: 3/10 (Weekly Goal: 4/50)\n"
            "- High-Priority (P1/P2) Tasks Done: 2\n"
            "- New Tasks Planned/Created: 1\n"
            "- Key Completed Tasks: Write report, Fix bug, Call bank\n\n"
            "Speech & Voice Dictation:\n"
            "- Voice Dictation: 405 spoken words recorded across 3 sessions (Duration: 151s)\n"
            "- Speaking Pace: 100 WPM (Estimated 6.1 mins of typing saved)\n"
            "- Modes Used: dictation, translate\n"
            "- Custom Vocabulary / Terms Learned Today: 1\n\n"
            "Audio & Text-to-Speech Consumption:\n"
            "- Audio Reader (TTS): Listened to 500 words across 2 reading sessions (4s audio)\n"
            "- Voices Used: system-narrator\n\n"
            "Snippet & Keystroke Automation:\n"
            "- Snippets Invoked: 4 times, New Snippets Created: 0\n"
            "- Keystrokes & Characters Saved: ~55 chars\n"
            "- Frequently Expanded Snippets: sig-key, addr-key\n\n"
            "Gamification & Progress Milestones:\n"
            "- Daily XP Gained: +1 XP (Level 3 · Total 250 XP · Streak 4 days)\n"
            "- Achievements & Badges Unlocked Today: first_steps\n\n"
            "Security & Operational Logins:\n"
            "- MFA Authentications Performed: 2 logins\n"
            "- Services / Portals Accessed: mfa:bank\n\n"
            "Information & Clipboard Management:\n"
            "- Clipboard Captures: 3 items (Code blocks: 1, Links: 1)\n"
            "- Pinned / Tagged Items: 1\n\n"
            "AI Companion & Problem Solving:\n"
            "- AI Consultations: 1 chat sessions (2 messages exchanged assisting workflows)\n\n"
            "Tavrelo App Features Leveraged:\n"
            "- Features Utilized: clipboard, mfa, cross_feature\n");
}

TEST_F(DayMetricsTest, TheStreakLineNeedsTwoDaysAtTheGoal) {
  for (const auto& [days, line] : {std::pair{1, false}, std::pair{2, true}}) {
    execute_shared_sql("DELETE FROM todo_tasks");
    for (int back = 0; back < days; ++back)
      for (int i = 0; i < 10; ++i) completed_task("2025-03-0" + std::to_string(5 - back) + "T09:00:00+00:00");
    const std::string text = block();
    EXPECT_EQ(text.find("- Productivity Streak: 2 consecutive days (Best: 2)") != std::string::npos, line)
        << days << "\n"
        << text;
    EXPECT_NE(text.find("- Tasks Completed Today: 10/10"), std::string::npos) << text;
  }
}

TEST(DayMetricsBlock, SpeakingPaceUsesTheFallbackSpeedAndNeedsAPace) {
  const std::tuple<std::int64_t, double, double> savings[] = {
      {400, 100.0, 6.0}, {400, 20.0, 6.9}, {400, 30.0, 6.9}, {400, 30.5, 0.0}, {0, 100.0, 0.0},
      {-5, 100.0, 0.0},  {100, 35.0, 0.0}, {1, 1000.0, 0.0}, {3, 1000.0, 0.1},
  };
  for (const auto& [words, pace, minutes] : savings)
    EXPECT_DOUBLE_EQ(statistics::dictation_minutes_saved(words, pace), minutes) << words << " at " << pace;

  statistics::DayMetrics metrics;
  metrics.speech =
      statistics::DaySpeechMetrics{.dictation_words = 12, .dictation_sessions = 1, .dictation_seconds = 9};
  EXPECT_EQ(statistics::render_day_metrics_block(metrics),
            "\nTavrelo Subsystem Productivity & Metrics:\nSpeech & Voice Dictation:\n"
            "- Voice Dictation: 12 spoken words recorded across 1 sessions (Duration: 9s)\n");
}

}  // namespace
}  // namespace tavrelo::testing
