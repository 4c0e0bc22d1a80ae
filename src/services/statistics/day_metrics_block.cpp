#include <cstdio>
#include <string>
#include <vector>

#include "services/statistics/day_metrics.h"
#include "utils/utf8.h"

namespace tavrelo::statistics {

namespace {

using Lines = std::vector<std::string>;

std::string count(std::int64_t value) {
  return std::to_string(value);
}

std::string list(const std::vector<std::string>& values) {
  return utf8::join(values, ", ");
}

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string section(const std::string& heading, const Lines& lines) {
  return heading + ":\n" + utf8::join(lines, "\n");
}

std::optional<std::string> tasks_section(const std::optional<DayTaskMetrics>& tasks) {
  if (!tasks || (tasks->completed_today <= 0 && tasks->created_today <= 0 && tasks->current_streak <= 0))
    return std::nullopt;
  Lines lines{"- Tasks Completed Today: " + count(tasks->completed_today) + "/" + count(tasks->daily_goal) +
              " (Weekly Goal: " + count(tasks->range_completed) + "/" + count(tasks->weekly_goal) + ")"};
  if (tasks->high_priority_done > 0)
    lines.push_back("- High-Priority (P1/P2) Tasks Done: " + count(tasks->high_priority_done));
  if (tasks->created_today > 0)
    lines.push_back("- New Tasks Planned/Created: " + count(tasks->created_today));
  if (tasks->current_streak >= 2)
    lines.push_back("- Productivity Streak: " + count(tasks->current_streak) +
                    " consecutive days (Best: " + count(tasks->best_streak) + ")");
  if (!tasks->completed_titles.empty())
    lines.push_back("- Key Completed Tasks: " + list(tasks->completed_titles));
  return section("Task Management & Productivity", lines);
}

std::optional<std::string> speech_section(const std::optional<DaySpeechMetrics>& speech) {
  if (!speech ||
      (speech->dictation_words <= 0 && speech->dictation_sessions <= 0 && speech->dictionary_terms <= 0))
    return std::nullopt;
  Lines lines{"- Voice Dictation: " + count(speech->dictation_words) + " spoken words recorded across " +
              count(speech->dictation_sessions) + " sessions (Duration: " + count(speech->dictation_seconds) +
              "s)"};
  if (speech->average_wpm > 0)
    lines.push_back("- Speaking Pace: " + fixed(speech->average_wpm, 0) + " WPM (Estimated " +
                    fixed(speech->minutes_saved, 1) + " mins of typing saved)");
  if (!speech->modes.empty()) lines.push_back("- Modes Used: " + list(speech->modes));
  if (speech->dictionary_terms > 0)
    lines.push_back("- Custom Vocabulary / Terms Learned Today: " + count(speech->dictionary_terms));
  return section("Speech & Voice Dictation", lines);
}

std::optional<std::string> read_aloud_section(const std::optional<DayReadAloudMetrics>& tts) {
  if (!tts || (tts->tts_words <= 0 && tts->tts_sessions <= 0)) return std::nullopt;
  Lines lines{"- Audio Reader (TTS): Listened to " + count(tts->tts_words) + " words across " +
              count(tts->tts_sessions) + " reading sessions (" + count(tts->tts_seconds) + "s audio)"};
  if (!tts->voices.empty()) lines.push_back("- Voices Used: " + list(tts->voices));
  return section("Audio & Text-to-Speech Consumption", lines);
}

std::optional<std::string> snippets_section(const std::optional<DaySnippetMetrics>& snippets) {
  if (!snippets || (snippets->snippets_created <= 0 && snippets->expansions <= 0)) return std::nullopt;
  Lines lines{"- Snippets Invoked: " + count(snippets->expansions) +
              " times, New Snippets Created: " + count(snippets->snippets_created)};
  if (snippets->characters_saved > 0)
    lines.push_back("- Keystrokes & Characters Saved: ~" + count(snippets->characters_saved) + " chars");
  if (!snippets->top_keywords.empty())
    lines.push_back("- Frequently Expanded Snippets: " + list(snippets->top_keywords));
  return section("Snippet & Keystroke Automation", lines);
}

std::optional<std::string> gamification_section(const std::optional<DayGamificationMetrics>& game) {
  if (!game || (game->daily_xp <= 0 && game->achievements.empty())) return std::nullopt;
  Lines lines{"- Daily XP Gained: +" + count(game->daily_xp) + " XP (Level " + count(game->level) +
              " · Total " + count(game->total_xp) + " XP · Streak " + count(game->streak) + " days)"};
  if (!game->achievements.empty())
    lines.push_back("- Achievements & Badges Unlocked Today: " + list(game->achievements));
  return section("Gamification & Progress Milestones", lines);
}

std::optional<std::string> mfa_section(const std::optional<DayMfaMetrics>& mfa) {
  if (!mfa || mfa->mfa_logins == 0) return std::nullopt;
  Lines lines{"- MFA Authentications Performed: " + count(mfa->mfa_logins) + " logins"};
  if (!mfa->mfa_services.empty())
    lines.push_back("- Services / Portals Accessed: " + list(mfa->mfa_services));
  return section("Security & Operational Logins", lines);
}

std::optional<std::string> clipboard_section(const DayMetrics& metrics) {
  if (!metrics.clipboard_active || (metrics.clipboard_captures <= 0 && metrics.clipboard_tagged <= 0))
    return std::nullopt;
  Lines lines{"- Clipboard Captures: " + count(metrics.clipboard_captures) + " items (Code blocks: " +
              count(metrics.clipboard_code) + ", Links: " + count(metrics.clipboard_links) + ")"};
  if (metrics.clipboard_tagged > 0)
    lines.push_back("- Pinned / Tagged Items: " + count(metrics.clipboard_tagged));
  return section("Information & Clipboard Management", lines);
}

std::optional<std::string> companion_section(const DayMetrics& metrics) {
  if (!metrics.companion_active || (metrics.companion_session_count <= 0 && metrics.companion_messages <= 0))
    return std::nullopt;
  return section("AI Companion & Problem Solving",
                 {"- AI Consultations: " + count(metrics.companion_session_count) + " chat sessions (" +
                  count(metrics.companion_messages) + " messages exchanged assisting workflows)"});
}

std::optional<std::string> features_section(const std::optional<DayFeatureMetrics>& features) {
  if (!features || features->features.empty()) return std::nullopt;
  return section("Tavrelo App Features Leveraged", {"- Features Utilized: " + list(features->features)});
}

}  // namespace

std::string render_day_metrics_block(const DayMetrics& metrics) {
  Lines sections;
  for (const auto& built :
       {tasks_section(metrics.tasks), speech_section(metrics.speech), read_aloud_section(metrics.read_aloud),
        snippets_section(metrics.snippets), gamification_section(metrics.gamification),
        mfa_section(metrics.mfa), clipboard_section(metrics), companion_section(metrics),
        features_section(metrics.features)}) {
    if (built) sections.push_back(*built);
  }
  if (sections.empty()) return "";
  return "\nTavrelo Subsystem Productivity & Metrics:\n" + utf8::join(sections, "\n\n") + "\n";
}

}  // namespace tavrelo::statistics
