#include "services/assistant_actions/action_answers.h"

#include <cstdio>

#include "services/assistant_actions/payload_fields.h"
#include "utils/utf8.h"

namespace tavrelo::assistant_actions {

namespace {

constexpr std::size_t kJournalExcerptBytes = 300;

std::string one_decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace

std::string productivity_stats_block(const ProductivityFigures& figures) {
  return utf8::join({"📊 Productivity Stats", "• Level/XP: " + std::to_string(figures.current_xp) + " XP",
                     "• Current Streak: " + std::to_string(figures.current_streak) + " days",
                     "• Longest Streak: " + std::to_string(figures.longest_streak) + " days",
                     "• Total Expansions: " + std::to_string(figures.total_expansions),
                     "• Active Days: " + std::to_string(figures.active_days),
                     "• Time Saved: " + std::to_string(figures.time_saved_minutes) + " mins"},
                    "\n");
}

std::string speech_stats_block(const SpeechFigures& figures) {
  return utf8::join(
      {"🎙️ Speech Audio Intelligence", "• Total Words Dictated: " + std::to_string(figures.total_words),
       "• Audio Spoken Time: " + figures.spoken_time, "• Estimated Time Saved: " + figures.time_saved,
       "• Average WPM: " + one_decimal(figures.average_wpm)},
      "\n");
}

std::string latest_journal_block(const std::vector<JournalEntryText>& entries) {
  if (entries.empty()) return "No recorded journal entries found yet.";
  const JournalEntryText& newest = entries.front();
  std::string text(utf8::first_bytes(newest.rendered_text, kJournalExcerptBytes));
  if (text.size() < newest.rendered_text.size()) text += "...";
  return "📖 Latest Journal Entry (" + newest.date + "):\n" + text;
}

}  // namespace tavrelo::assistant_actions
