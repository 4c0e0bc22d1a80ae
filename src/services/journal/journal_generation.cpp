#include "services/journal/journal_generation.h"

#include <chrono>

#include "activity/journal/journal_analytics.h"
#include "activity/store/activity_database.h"
#include "ollama/client.h"
#include "ollama/generate.h"
#include "ollama/security.h"
#include "services/journal/journal_prompts.h"
#include "services/journal/journal_replies.h"
#include "services/journal/journal_request.h"
#include "services/journal/journal_sessions.h"
#include "utils/rfc3339.h"
#include "utils/utf8.h"

namespace tavrelo::journal {
namespace {

constexpr std::size_t kTitleSourceChars = 500;
constexpr std::size_t kEmojiSourceChars = 300;
constexpr int kTruthScore = 85;

struct JournalRow {
  std::string id;
  std::string date;
  std::string title;
  std::string emoji;
  std::string dominant_state;
  std::string markdown;
  std::string created_at;
};

Status store_journal_row(const activity::ActivityKey& key, const std::filesystem::path& db_path,
                         const JournalRow& row) {
  TAVRELO_ASSIGN_OR_RETURN(auto database, activity::open_activity_db(db_path, key));
  TAVRELO_ASSIGN_OR_RETURN(
      auto insert,
      database.connection().prepare(
          "INSERT OR REPLACE INTO journals (id, date, title, emoji, truth_score, dominant_state, "
          "journal_json, "
          "rendered_markdown, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"));
  TAVRELO_TRY(insert.bind_text(1, row.id));
  TAVRELO_TRY(insert.bind_text(2, row.date));
  TAVRELO_TRY(insert.bind_text(3, row.title));
  TAVRELO_TRY(insert.bind_text(4, row.emoji));
  TAVRELO_TRY(insert.bind_int64(5, kTruthScore));
  TAVRELO_TRY(insert.bind_text(6, row.dominant_state));
  TAVRELO_TRY(insert.bind_text(7, "{}"));
  TAVRELO_TRY(insert.bind_text(8, row.markdown));
  TAVRELO_TRY(insert.bind_text(9, row.created_at));
  TAVRELO_TRY(insert.bind_text(10, row.created_at));
  return insert.run();
}

Result<std::string> ask_for_journal(const ollama::OllamaClient& client, const JournalRequest& request) {
  auto reply = request.images.empty()
                   ? ollama::generate(client, request.user_prompt, request.system_prompt, std::nullopt)
                   : ollama::generate_with_images(client, request.user_prompt, request.system_prompt,
                                                  request.images, std::nullopt);
  if (!reply) return Error("Ollama error: " + reply.error_text());
  if (utf8::trim_white_space(*reply).empty())
    return Error("AI returned an empty response. Ensure Ollama is running and a model is configured.");
  return reply;
}

Result<std::string> ask_for_title(const ollama::OllamaClient& client, std::string_view journal) {
  return ollama::generate(
      client, fill_prompt(JournalPrompt::TitleUser, {utf8::first_chars(journal, kTitleSourceChars)}),
      std::string(journal_prompt_text(JournalPrompt::TitleSystem)), std::nullopt);
}

Result<std::string> ask_for_emoji(const ollama::OllamaClient& client, std::string_view dominant_state,
                                  std::string_view journal) {
  return ollama::generate(
      client,
      fill_prompt(JournalPrompt::EmojiUser, {dominant_state, utf8::first_chars(journal, kEmojiSourceChars)}),
      std::string(journal_prompt_text(JournalPrompt::EmojiSystem)), std::nullopt);
}

std::int64_t milliseconds_since(std::chrono::steady_clock::time_point started) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
      .count();
}

}  // namespace

Status generate_journal_for_date(const activity::ActivityKey& key, const std::filesystem::path& db_path,
                                 dates::Date date) {
  const auto started = std::chrono::steady_clock::now();
  // The day's activity and screenshots never leave this computer.
  if (!ollama::is_ollama_url_loopback(ollama::get_ollama_client().base_url))
    return Error("Ollama error: journal data is only sent to a model server on this computer");

  const JournalDay day = journal_day(date, process_clock().now());
  const SliceSummarizer summarize = [](const std::string& prompt, const std::string& system) {
    return ollama::generate(ollama::get_ollama_client(), prompt, system, std::nullopt);
  };
  TAVRELO_ASSIGN_OR_RETURN(const JournalRequest request,
                           gather_journal_request(key, db_path, day, summarize));

  const ollama::OllamaClient client = ollama::get_ollama_client();
  TAVRELO_ASSIGN_OR_RETURN(const std::string journal, ask_for_journal(client, request));
  JournalRow row;
  row.id = journal_id_for(date);
  row.date = day.text;
  row.title = journal_title(ask_for_title(client, journal), day.text);
  row.emoji = journal_emoji(ask_for_emoji(client, request.dominant_state, journal),
                            fallback_emoji(request.dominant_state));
  row.dominant_state = request.dominant_state;
  row.markdown = journal;
  // Stored in UTC like every other activity timestamp: the day windows and the list's date filter
  // compare it as text with UTC bounds.
  row.created_at = format_rfc3339(process_clock().now());
  TAVRELO_TRY(store_journal_row(key, db_path, row));

  (void)activity::record_journal_analytics(database::AnalyticsAction::JournalGenerated, true, row.id,
                                           std::nullopt, milliseconds_since(started));
  return {};
}

}  // namespace tavrelo::journal
