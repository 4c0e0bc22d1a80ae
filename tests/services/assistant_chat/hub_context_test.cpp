#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "activity/stored_journals.h"
#include "services/assistant_chat/assistant_chat_fixture.h"
#include "services/assistant_chat/doc_chunks.h"
#include "services/assistant_chat/hub_context.h"
#include "services/assistant_chat/hub_topics.h"
#include "support/scoped_time_zone.h"
#include "utils/rfc3339.h"
#include "utils/version.h"

namespace tavrelo::assistant_chat {
namespace {

using HubContextTest = testing::AssistantChatTest;

constexpr std::string_view kInventoryHeading = "### 📦 System Inventory:";

bool has(const std::string& context, std::string_view heading) { return context.find(heading) != std::string::npos; }

TEST_F(HubContextTest, KeywordsOpenTheirBlocksBySubstring) {
  sql("INSERT INTO clipboard_history (content, source_app, created_at) VALUES ('hello there', 'notepad.exe', '2026-01-01')");
  struct Case {
    std::string message;
    std::vector<std::string_view> opened;
  };
  const std::vector<Case> cases = {
      {"Show my CLIPBOARD", {"### 📋 Recent Clipboard Items:"}},
      {"is the robot up?", {"### ✈️ Telegram Sync Context:"}},
      {"my blog", {"### 📖 Journal & Activity Metrics:", "### 📖 Activity Journal Entries:"}},
      {"plan", {"### 📡 P2P LAN Transfer Context:"}},
      {"sometimes", {"### 📅 Current Date & Time Context:"}},
      {"pomodoro and blur", {"### 👁️ Blur & Sensitive Data Privacy:", "### 🍅 Pomodoro & Focus Timer Context:"}},
      {"telegrm", {"### ✈️ Telegram Sync Context:"}},
      {"clipbord", {}},
      {"zzzz", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const auto context = build_hub_context(c.message, sources_);
    std::size_t position = 0;
    for (auto heading : c.opened) {
      const auto found = context.find(heading);
      ASSERT_NE(found, std::string::npos) << heading;
      EXPECT_GE(found, position) << "blocks keep their order";
      position = found;
    }
    // Each block is separated by one blank line and the inventory always comes last.
    std::size_t blocks = 0;
    for (auto at = context.find("### "); at != std::string::npos; at = context.find("### ", at + 1)) ++blocks;
    EXPECT_EQ(blocks, c.opened.size() + 1) << context;
    EXPECT_EQ(context.rfind("### "), context.find(kInventoryHeading));
  }
}

TEST_F(HubContextTest, FallbackTextsAndSimilarity) {
  EXPECT_DOUBLE_EQ(trigram_similarity("telegrm", "telegram"), 4.0 / 7.0);
  EXPECT_EQ(trigram_similarity("ab", "ab"), 0.0);
  EXPECT_EQ(closest_topic("telegrm"), HubTopic::Telegram);
  EXPECT_EQ(closest_topic("clipbord"), HubTopic::Clipboard);  // found, but it has no fallback text
  EXPECT_EQ(closest_topic("transkripsi"), HubTopic::Audio);
  const auto audio = build_hub_context("whispr", sources_);
  EXPECT_TRUE(audio.starts_with("### 🎙️ Audio & Speech Intelligence:\n- Engine: Local Whisper (ID/EN) & RSVP Speed "
                                "Reader\n- Status: Voice dictation and translation pipelines operational\n\n### 📦"))
      << audio;
  EXPECT_TRUE(build_hub_context("pomodor", sources_)
                  .starts_with("### 🍅 Pomodoro & Focus Timer Context:\n- Available Presets: 25m Work / 5m Break "
                               "(Standard), 50m / 10m (Deep Work), 15m / 3m (Sprint)\n- XP Boost: Bonus XP for task "
                               "completion during active sessions\n\n### 📦"));
}

TEST_F(HubContextTest, ClipboardRowsAreMaskedAndCutAtACharacterBoundary) {
  // 99 ASCII bytes, then "é" (2 bytes) straddles byte 100.
  const std::string long_text = std::string(99, 'a') + "é" + std::string(40, 'b');
  sql("INSERT INTO clipboard_history (content, source_app, created_at) VALUES ('" + long_text + "', NULL, '2026-01-01')");
  sql("INSERT INTO clipboard_history (content, source_app, created_at) VALUES "
      "('pay 4111111111111111 now', 'term', '2026-01-02')");
  const auto context = build_hub_context("clipboard", sources_);
  EXPECT_TRUE(has(context, "- [1] App: Unknown | \"" + std::string(99, 'a') + "...\"")) << context;
  EXPECT_FALSE(has(context, "4111111111111111")) << context;
  EXPECT_TRUE(has(context, "- [2] App: term | \"pay 41[REDACTED] now\"")) << context;
}

TEST_F(HubContextTest, InventoryCountsTheWholeHistory) {
  EXPECT_TRUE(has(build_hub_context("zzzz", sources_), "- Clipboard items: 0\n- Active tags: 0\n- MFA accounts: 0"));
  for (int i = 0; i < 3; ++i)
    sql("INSERT INTO clipboard_history (content, created_at) VALUES ('row " + std::to_string(i) + "', '2026-01-01')");
  sql("INSERT INTO clipboard_entry_tags (entry_id, tag) VALUES (1, 'work'), (2, 'work'), (2, 'home')");
  sources_.mfa_accounts = [] { return Result<std::vector<HubMfaAccount>>(std::vector<HubMfaAccount>(2)); };
  const auto context = build_hub_context("stage", sources_);
  EXPECT_TRUE(has(context, "### 🏷️ Active System Tags:\n`work`, `home`")) << context;
  EXPECT_TRUE(has(context, "### 📦 System Inventory:\n- Clipboard items: 3\n- Active tags: 2\n- MFA accounts: 2\n- App "
                           "version: v" + std::string(kVersion)))
      << context;
}

TEST_F(HubContextTest, JournalAndMfaTakeTheirSourcesFailureAndDataForms) {
  const auto failing = build_hub_context("blog", sources_);
  EXPECT_TRUE(has(failing, "### 📖 Journal & Activity Metrics:\n- Total Snippet Triggers: 0\n- Active Days: 0\n- "
                           "Productivity Streak: 0 days\n\n### 📖 Activity Journal Entries:\nNo recorded activity "
                           "journal entries found for today or recent days."))
      << failing;
  EXPECT_FALSE(has(build_hub_context("mfa", sources_), "### 🔐"));

  sources_.journal_entries = [](std::size_t limit) {
    EXPECT_EQ(limit, 3u);
    return Result<std::vector<HubJournalEntry>>(
        std::vector<HubJournalEntry>{{"j1", "2026-01-01", std::nullopt, std::string(600, 'x')}, {"j2", "2026-01-02", "Focus", "ok"}});
  };
  sources_.mfa_accounts = [] {
    return Result<std::vector<HubMfaAccount>>(std::vector<HubMfaAccount>{{"u-1", std::nullopt, "me@example.com"}});
  };
  sources_.gamification = [](database::Connection&, Clock::WallTime) { return Result<HubGamification>(HubGamification{4, 120}); };
  const auto context = build_hub_context("journal mfa xp", sources_);
  EXPECT_TRUE(has(context, "- **Daily Activity Journal** [j1] (Date: 2026-01-01):\n  " + std::string(500, 'x') +
                               "...\n\n- **Focus** [j2] (Date: 2026-01-02):\n  ok"))
      << context;
  EXPECT_TRUE(has(context, "### 🔐 Configured MFA Accounts:\n- Account: me@example.com (No Issuer) [UUID: u-1]"));
  EXPECT_TRUE(has(context, "- Productivity Streak: 4 days"));
  EXPECT_TRUE(has(context, "### 📊 User Productivity Stats:\n- Level/XP: 120\n- Current Streak: 4 days"));
}

TEST_F(HubContextTest, JournalEntriesAreTheNewestWrittenJournals) {
  activity::tests::StoredActivityDb activity;
  for (const std::string day : {"01", "02", "03", "04"})
    activity.journal("j" + day, "2026-03-" + day, day == "04" ? "'Titled'" : "NULL", "text of " + day,
                     "2026-03-" + day + "T08:00:00+00:00");
  activity.journal("writing", "2026-03-05", "NULL", "pending", "2026-03-05T08:00:00+00:00");
  const auto context = build_hub_context("journal", assistant_chat::default_hub_sources());
  EXPECT_TRUE(has(context, "- **Titled** [j04] (Date: 2026-03-04):\n  text of 04\n\n- **Daily Activity Journal** "
                           "[j03] (Date: 2026-03-03):\n  text of 03\n\n- **Daily Activity Journal** [j02]"))
      << context;
  EXPECT_FALSE(has(context, "[j01]")) << "three journals at most";
  EXPECT_FALSE(has(context, "[writing]"));
}

TEST_F(HubContextTest, ProductivityFiguresComeFromTheGamificationState) {
  testing::ScopedTimeZone utc("UTC");
  sql("DELETE FROM usage_events");
  const auto today = format_rfc3339(clock_->now());
  sql("INSERT INTO usage_events (snippet_uuid, snippet_keyword, snippet_name, snippet_char_count, triggered_at) "
      "VALUES ('u-1', ':k', 'k', 5, '" + today + "')");
  const auto context = build_hub_context("xp", sources_);
  EXPECT_TRUE(has(context, "### 📊 User Productivity Stats:\n- Level/XP: 12\n- Current Streak: 1 days")) << context;
}

TEST_F(HubContextTest, DiagnosticsNameTheConfiguredPort) {
  const std::string port = address_port(server_.base_url());
  EXPECT_NE(port, "11434");
  EXPECT_TRUE(has(build_hub_context("status", sources_), "- Ollama Engine Service: Online (" + port + ")"));
  set_preference("ollama_url", "http://127.0.0.1:9");
  EXPECT_TRUE(has(build_hub_context("status", sources_), "- Ollama Engine Service: Offline / Unavailable"));

  const std::pair<std::string_view, std::string_view> ports[] = {
      {"http://localhost:11434", "11434"}, {"http://host/", "80"}, {"https://host", "443"}, {"http://[::1]:8080/x", "8080"}};
  for (const auto& [url, expected] : ports) EXPECT_EQ(address_port(url), expected) << url;
}

class DocsTest : public HubContextTest {
 protected:
  void write(const std::string& relative, const std::string& text) {
    const auto path = temp_ / "docs" / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
};

TEST_F(DocsTest, ChunksScoreAndKeepTheirLoadingOrderOnTies) {
  write("en/install.md", "---\ntitle: \"'Installing'\"\n---\nIntro text.\n## Snippet setup\nAdd a snippet here.\n## Empty\n");
  write("en/notes.txt", "snippet snippet snippet");
  write("id/panduan.md", "Tambah snippet di sini.");
  sources_.docs_folders = {temp_ / "missing", temp_ / "docs"};

  const auto chunks = load_doc_chunks(sources_.docs_folders);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].title, "Installing");
  EXPECT_EQ(chunks[0].heading, "Overview");
  EXPECT_EQ(chunks[1].heading, "Snippet setup");
  EXPECT_EQ(chunks[1].content, "Add a snippet here.");
  EXPECT_EQ(chunks[2].title, "panduan");

  const auto context = build_hub_context("How do I add a snippet?", sources_);
  EXPECT_EQ(context.substr(0, context.find("\n\n### 📦")),
            "### 📚 Relevant Reference Documentation:\n"
            "- **Installing** (Snippet setup): Add a snippet here.\n"
            "- **Installing** (Overview): Intro text.\n"
            "- **panduan** (Overview): Tambah snippet di sini.");
}

TEST(TruncateChars, CountsCharactersNotBytes) {
  EXPECT_EQ(truncate_chars("héllo", 5), "héllo");
  EXPECT_EQ(truncate_chars("héllo", 2), "hé...");
  EXPECT_EQ(truncate_chars("", 0), "");
}

}  // namespace
}  // namespace tavrelo::assistant_chat
