#include "services/assistant_chat/hub_blocks.h"

#include <vector>

#include "clipboard/history/entry_tags.h"
#include "clipboard/history/history_query.h"
#include "core/tokenizer/token_counter.h"
#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "ollama/client.h"
#include "sensitive_detector/masking.h"
#include "services/assistant_chat/assistant_prompt.h"
#include "services/assistant_chat/doc_chunks.h"
#include "services/assistant_chat/hub_context.h"
#include "services/assistant_chat/hub_metrics.h"
#include "services/web_search/web_search_config.h"
#include "utils/clock.h"
#include "utils/utf8.h"
#include "utils/version.h"
#include "variable/datetime/instant.h"
#include "variable/datetime/locale_names.h"
#include "variable/datetime/strftime_formatter.h"
#include "variable/datetime/zoned_time.h"

namespace tavrelo::assistant_chat {

namespace {

constexpr std::string_view kProductWebsite = "https://tavrelo.app";
constexpr std::size_t kClipboardRows = 5;
constexpr std::size_t kClipboardExcerptBytes = 100;
constexpr std::size_t kJournalEntries = 3;
constexpr std::size_t kJournalExcerptChars = 500;
constexpr std::size_t kTagNames = 10;
constexpr std::size_t kDocExcerptChars = 180;
constexpr std::size_t kInventoryTokens = 80;

constexpr std::string_view kNoJournalEntries =
    "### 📖 Activity Journal Entries:\nNo recorded activity journal entries found for today or recent days.";

constexpr std::string_view kLanText =
    "### 📡 P2P LAN Transfer Context:\n- Status: Discovery active\n- Peer sync: Ready for wireless clipboard sharing";
constexpr std::string_view kTelegramText =
    "### ✈️ Telegram Sync Context:\n- Status: Pairing listener ready\n- Bot integration: Supported";
constexpr std::string_view kBackupText =
    "### 💾 Backup & Snapshot Context:\n- Auto-backup: Enabled\n- Status: System snapshots operational";
constexpr std::string_view kPrivacyText =
    "### 👁️ Blur & Sensitive Data Privacy:\n- Sensitive masking: Active\n- Privacy rescan: Available";
constexpr std::string_view kPasteQueueText = "### 📑 Sequential Paste Queue:\n- Status: Ready for sequential pastes";
constexpr std::string_view kPomodoroText =
    "### 🍅 Pomodoro & Focus Timer Context:\n- Available Presets: 25m Work / 5m Break (Standard), 50m / 10m (Deep "
    "Work), 15m / 3m (Sprint)\n- Focus Mode: Ambient music player & audio notifications active\n- XP Boost: +5 to "
    "+20 Bonus XP awarded for tasks completed during active Pomodoro cycles\n- Actions Available: Start, Pause, "
    "Skip, Reset Round/Cycle, Switch Preset, Toggle Floating Overlay";
constexpr std::string_view kAudioFallbackText =
    "### 🎙️ Audio & Speech Intelligence:\n- Engine: Local Whisper (ID/EN) & RSVP Speed Reader\n- Status: Voice "
    "dictation and translation pipelines operational";
constexpr std::string_view kPomodoroFallbackText =
    "### 🍅 Pomodoro & Focus Timer Context:\n- Available Presets: 25m Work / 5m Break (Standard), 50m / 10m (Deep "
    "Work), 15m / 3m (Sprint)\n- XP Boost: Bonus XP for task completion during active sessions";

// At most `max_bytes` bytes, never splitting a character, with "..." when something was cut.
std::string cut_bytes(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return std::string(text);
  return std::string(utf8::first_bytes(text, max_bytes)) + "...";
}

std::string enabled_text(bool on, std::string_view yes, std::string_view no) { return std::string(on ? yes : no); }

std::int64_t clipboard_history_count() {
  auto count = database::shared_connection().with_connection([](database::Connection& connection) -> Result<std::int64_t> {
    TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare("SELECT COUNT(*) FROM clipboard_history"));
    TAVRELO_ASSIGN_OR_RETURN(bool row, statement.step());
    return row ? statement.column_int64(0) : 0;
  });
  return count.ok() ? *count : 0;
}

std::int64_t speech_dictionary_count() {
  auto count = database::shared_connection().with_connection([](database::Connection& connection) -> Result<std::int64_t> {
    TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare("SELECT COUNT(*) FROM speech_dictionary"));
    TAVRELO_ASSIGN_OR_RETURN(bool row, statement.step());
    return row ? statement.column_int64(0) : 0;
  });
  return count.ok() ? *count : 0;
}

std::string local_time_text(const variable::datetime::ZonedTime& time, std::string_view format) {
  auto text = variable::datetime::format_strftime(format, time, variable::datetime::english_names());
  return text.ok() ? *text : std::string();
}

}  // namespace

std::optional<std::string> clipboard_block() {
  auto rows = clipboard::list_clipboard_history_decrypted(std::nullopt, kClipboardRows, 0, std::nullopt, false);
  if (!rows.ok() || rows->empty()) return std::nullopt;
  std::vector<std::string> lines;
  for (const auto& row : *rows) {
    const auto masked = sensitive_detector::mask_sensitive_text(row.content);
    lines.push_back("- [" + std::to_string(row.id) + "] App: " + row.source_app.value_or("Unknown") + " | \"" +
                    cut_bytes(masked.text, kClipboardExcerptBytes) + "\"");
  }
  return "### 📋 Recent Clipboard Items:\n" + utf8::join(lines, "\n");
}

std::optional<std::string> journal_block(const HubSources& sources, const Result<HubMetrics>& metrics) {
  std::vector<std::string> parts;
  if (metrics.ok())
    parts.push_back("### 📖 Journal & Activity Metrics:\n- Total Snippet Triggers: " +
                    std::to_string(metrics->total_expansions) + "\n- Active Days: " + std::to_string(metrics->active_days) +
                    "\n- Productivity Streak: " + std::to_string(metrics->current_streak) + " days");
  auto entries = sources.journal_entries ? sources.journal_entries(kJournalEntries)
                                         : Result<std::vector<HubJournalEntry>>(Error("no journal"));
  if (!entries.ok() || entries->empty()) {
    parts.emplace_back(kNoJournalEntries);
  } else {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < entries->size() && i < kJournalEntries; ++i) {
      const auto& entry = (*entries)[i];
      lines.push_back("- **" + entry.title.value_or("Daily Activity Journal") + "** [" + entry.id + "] (Date: " +
                      entry.date + "):\n  " + truncate_chars(entry.raw_text, kJournalExcerptChars));
    }
    parts.push_back("### 📖 Activity Journal Entries:\n" + utf8::join(lines, "\n\n"));
  }
  return utf8::join(parts, "\n\n");
}

std::optional<std::string> tags_block() {
  auto tags = clipboard::list_clipboard_tags();
  if (!tags.ok() || tags->empty()) return std::nullopt;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < tags->size() && i < kTagNames; ++i) names.push_back("`" + (*tags)[i].tag + "`");
  return "### 🏷️ Active System Tags:\n" + utf8::join(names, ", ");
}

std::optional<std::string> mfa_block(const HubSources& sources) {
  if (!sources.mfa_accounts) return std::nullopt;
  auto accounts = sources.mfa_accounts();
  if (!accounts.ok()) return std::nullopt;
  if (accounts->empty()) return std::string("### 🔐 MFA Authenticator Status:\nNo MFA accounts currently configured.");
  std::vector<std::string> lines;
  for (const auto& account : *accounts)
    lines.push_back("- Account: " + account.account_name + " (" + account.issuer.value_or("No Issuer") + ") [UUID: " +
                    account.uuid + "]");
  return "### 🔐 Configured MFA Accounts:\n" + utf8::join(lines, "\n");
}

std::optional<std::string> statistics_block(const Result<HubMetrics>& metrics) {
  if (!metrics.ok()) return std::nullopt;
  return "### 📊 User Productivity Stats:\n- Level/XP: " + std::to_string(metrics->current_xp) +
         "\n- Current Streak: " + std::to_string(metrics->current_streak) +
         " days\n- Total Expansions: " + std::to_string(metrics->total_expansions) +
         "\n- Time Saved: " + std::to_string(metrics->time_saved_minutes) + " mins";
}

std::string settings_block() {
  const auto search = web_search::load_web_search_config();
  const bool inspect = database::preference_or_none("inspect_enabled") == "true";
  const bool consent = database::preference_or_none("inspect_cookie_consent") == "true";
  return "### ⚙️ App & AI Settings Context:\n- Custom System Prompt Active: " +
         database::preference_or_none("ai_use_custom_prompt").value_or("false") +
         "\n- AI Temperature: " + database::preference_or_none("ai_chat_temperature").value_or("0.7") +
         "\n- AI Top-P: " + database::preference_or_none("ai_chat_top_p").value_or("0.9") +
         "\n- Web Search Grounding: " + enabled_text(search.enabled, "Enabled", "Disabled") + " (Provider: " +
         search.provider + ")\n- Website Inspector: " + enabled_text(inspect, "Active", "Inactive") +
         " (Cookie Consent: " + enabled_text(consent, "Granted", "Revoked") + ")\n- Official Website: " +
         std::string(kProductWebsite);
}

std::optional<std::string> documentation_block(const HubSources& sources, std::string_view lowered) {
  const auto best = best_doc_chunks(load_doc_chunks(sources.docs_folders), lowered);
  if (best.empty()) return std::nullopt;
  std::vector<std::string> lines;
  for (const auto& chunk : best)
    lines.push_back("- **" + chunk.title + "** (" + chunk.heading + "): " + truncate_chars(chunk.content, kDocExcerptChars));
  return "### 📚 Relevant Reference Documentation:\n" + utf8::join(lines, "\n");
}

std::string diagnostics_block() {
  const auto client = ollama::get_ollama_client();
  // The port the user configured, not the server's usual one.
  const std::string service = ollama::ping_ollama(client.base_url)
                                  ? "Online (" + address_port(client.base_url) + ")"
                                  : std::string("Offline / Unavailable");
  return "### 🛠️ System & Support Diagnostics:\n- Ollama Engine Service: " + service +
         "\n- Database Status: Connected\n- Application Version: v" + std::string(kVersion);
}

std::string date_time_block() {
  const auto now = variable::datetime::in_local_zone(variable::datetime::current_instant(process_clock()));
  return "### 📅 Current Date & Time Context:\n- Date: " + local_time_text(now, "%Y-%m-%d") +
         "\n- Time: " + local_time_text(now, "%H:%M:%S") + "\n- Full Local: " + local_time_text(now, "%A, %d %B %Y %H:%M:%S");
}

std::string audio_block(const HubSources& sources) {
  HubReadAloudStats stats{0, "0s"};
  if (sources.read_aloud_stats) {
    if (auto loaded = sources.read_aloud_stats(); loaded.ok()) stats = *loaded;
  }
  return "### 🎙️ Audio & Speech Intelligence:\n- Total TTS Generations: " + std::to_string(stats.generations) +
         "\n- Total TTS Audio Spoken: " + stats.spoken_duration +
         "\n- Custom Speech Dictionary Terms: " + std::to_string(speech_dictionary_count()) +
         "\n- Engine: Local Whisper (ID/EN) & RSVP Speed Reader\n- Status: Voice dictation and translation pipelines "
         "operational";
}

std::optional<std::string_view> fixed_block(HubTopic topic) {
  switch (topic) {
    case HubTopic::LanTransfer: return kLanText;
    case HubTopic::Telegram: return kTelegramText;
    case HubTopic::Backup: return kBackupText;
    case HubTopic::Privacy: return kPrivacyText;
    case HubTopic::PasteQueue: return kPasteQueueText;
    case HubTopic::Pomodoro: return kPomodoroText;
    default: return std::nullopt;
  }
}

std::optional<std::string_view> fallback_block(HubTopic topic) {
  switch (topic) {
    case HubTopic::Audio: return kAudioFallbackText;
    case HubTopic::Pomodoro: return kPomodoroFallbackText;
    default: return fixed_block(topic);
  }
}

std::optional<std::string> inventory_block(const HubSources& sources) {
  auto tags = clipboard::list_clipboard_tags();
  std::size_t accounts = 0;
  if (sources.mfa_accounts) {
    if (auto loaded = sources.mfa_accounts(); loaded.ok()) accounts = loaded->size();
  }
  const std::string text = "### 📦 System Inventory:\n- Clipboard items: " + std::to_string(clipboard_history_count()) +
                           "\n- Active tags: " + std::to_string(tags.ok() ? tags->size() : 0) +
                           "\n- MFA accounts: " + std::to_string(accounts) + "\n- App version: v" + std::string(kVersion);
  auto cut = tokenizer::truncate_tokens_or_keep(text, kInventoryTokens);
  if (cut.empty()) return std::nullopt;
  return cut;
}

}  // namespace tavrelo::assistant_chat
