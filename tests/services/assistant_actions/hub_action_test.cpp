#include "services/assistant_actions/hub_action.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "services/assistant_actions/fake_hub_services.h"

namespace tavrelo::assistant_actions::tests {
namespace {

using Calls = std::vector<std::string>;
using Setup = std::function<void(FakeHubWorld&)>;

struct Case {
  std::string name;
  std::string domain;
  std::string action;
  std::string payload;  // JSON text
  bool ok;
  std::string answer;  // the success text or the error text
  Calls calls;
  Setup setup = nullptr;
};

Setup failing(std::string callee, std::string error) {
  return [=](FakeHubWorld& world) { world.failures[callee] = error; };
}
Setup without(std::string callee) {
  return [=](FakeHubWorld& world) { world.missing.insert(callee); };
}
Setup with_groups() {
  return [](FakeHubWorld& world) {
    world.groups = {{.uuid = "g-1", .name = "Work"}, {.uuid = "g-2", .name = "Home"}};
  };
}

// Every row of the action table, the settings value rules and the honest errors of the
// subsystems this build lacks.
const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      // settings
      {"number value infers the temperature", "settings", "default", R"({"temperature": 0.4})", true,
       "Setting 'ai_chat_temperature' updated to '0.4'.", {"write_preference(ai_chat_temperature,0.4)"}},
      {"null value is its JSON text", "settings", "default", R"({"system_prompt": null})", true,
       "Setting 'ai_system_prompt' updated to 'null'.", {"write_preference(ai_system_prompt,null)"}},
      {"no known key enables the custom prompt", "settings", "x", R"({"colour": "red"})", true,
       "Setting 'ai_use_custom_prompt' updated to 'true'.", {"write_preference(ai_use_custom_prompt,true)"}},
      {"a payload that is not an object", "settings", "x", R"([1, 2])", true,
       "Setting 'ai_use_custom_prompt' updated to 'true'.", {"write_preference(ai_use_custom_prompt,true)"}},
      {"named key with boolean value", "settings", "x", R"({"setting": "ai_voice_tone", "val": false})", true,
       "Setting 'ai_voice_tone' updated to 'false'.", {"write_preference(ai_voice_tone,false)"}},
      {"an object value is its JSON text", "settings", "x", R"({"key": "ai_voice_custom", "value": {"a": 1}})",
       true, R"(Setting 'ai_voice_custom' updated to '{"a":1}'.)", {R"(write_preference(ai_voice_custom,{"a":1}))"}},
      {"a name that is not text is inferred", "settings", "x", R"({"key": 5, "top_p": 0.5})", true,
       "Setting 'ai_chat_top_p' updated to '0.5'.", {"write_preference(ai_chat_top_p,0.5)"}},
      {"server address is refused", "settings", "x", R"({"key": "ollama_url", "value": "http://evil:1"})", false,
       "Failed to update preference 'ollama_url': not a setting the assistant may change", {}},
      {"an explicit name is not mapped", "settings", "x", R"({"key": "temperature", "value": 1})", false,
       "Failed to update preference 'temperature': not a setting the assistant may change", {}},
      {"write failure", "settings", "x", R"({"system_prompt": "Be brief"})", false,
       "Failed to update preference 'ai_system_prompt': Database not initialized",
       {"write_preference(ai_system_prompt,Be brief)"}, failing("write_preference", "Database not initialized")},
      {"domains compare exactly", "Settings", "default", R"({"temperature": 0.4})", true,
       "Hub action 'default' in domain 'Settings' completed successfully.", {}},
      // tags: the store normalises the name; the answer shows it as the payload gave it
      {"tag answers in the payload's form", "tags", "create", R"({"tag_name": "  Work  "})", true,
       "Tag '  Work  ' created or updated.", {"save_default_tag_color(  Work  )"}},
      {"tag missing", "tags", "create", R"({"tag": "work"})", false, "Missing required 'tag_name' in payload", {}},
      {"tag store refuses", "tags", "create", R"({"tag_name": "   "})", false,
       "Failed to create tag '   ': Invalid tag length", {"save_default_tag_color(   )"},
       failing("save_default_tag_color", "Invalid tag length")},
      // p2p
      {"discovery starts", "p2p", "start_discovery", "{}", true, "P2P LAN discovery started.",
       {"register_lan_service()"}},
      {"discovery without LAN subsystem", "p2p", "start_discovery", "{}", false,
       "P2P discovery failed: LAN discovery is not available in this build", {}, without("register_lan_service")},
      {"other p2p action", "p2p", "scan", "{}", true, "P2P LAN action 'scan' initialized.", {}},
      // telegram
      {"telegram sends", "telegram", "send", R"({"text": "hi"})", true, "Telegram message sent.",
       {"send_telegram_text(hi)"}},
      {"telegram text missing", "telegram", "send", R"({"text": 3})", false,
       "Missing required 'text' payload for Telegram action", {}},
      {"telegram failure", "telegram", "send", R"({"text": "hi"})", false, "Telegram dispatch failed: expired",
       {"send_telegram_text(hi)"}, failing("send_telegram_text", "expired")},
      {"telegram without bridge", "telegram", "send", R"({"text": "hi"})", false,
       "Telegram dispatch failed: Telegram bridge is not available in this build", {}, without("send_telegram_text")},
      // backup
      {"confirmed still asks", "backup", "create", R"({"confirmed": true})", true,
       "System backup created successfully: '/backups/backup_1.zip' (3 snippets).", {"confirm_and_create_backup()"}},
      {"confirmed as text asks", "backup", "create", R"({"confirmed": "yes"})", true,
       "System backup created successfully: '/backups/backup_1.zip' (3 snippets).", {"confirm_and_create_backup()"}},
      {"declined backup", "backup", "create", "{}", false, "Backup generation failed: Backup cancelled by user",
       {"confirm_and_create_backup()"}, failing("confirm_and_create_backup", "Backup cancelled by user")},
      {"backup not built", "backup", "create", "{}", false,
       "Backup generation failed: Backup is not available in this build", {}, without("confirm_and_create_backup")},
      // blur
      {"blur switch", "blur", "toggle", R"({"enabled": true})", true, "Blur privacy state set to true.",
       {"save_blur_enabled(true)"}},
      {"blur as text rescans", "blur", "toggle", R"({"enabled": "true"})", true,
       "Rescanned and blurred 2 snippets and 5 history items.", {"rescan_and_blur_history()"}},
      {"rescan failure", "blur", "rescan", "{}", false, "Privacy rescan failed: Database not initialized",
       {"rescan_and_blur_history()"}, failing("rescan_and_blur_history", "Database not initialized")},
      // paste queue
      {"paste queue", "paste_queue", "anything", "{}", true, "Paste queue cleared.", {"clear_paste_queue()"}},
      // tasks
      {"complete by task_id", "todoist", "complete", R"({"task_id": "42"})", true, "Task '42' completed & synced.",
       {"complete_task(42)"}},
      {"numeric id is absent", "tasks", "complete", R"({"id": 42})", false, "Missing required task 'id' payload", {}},
      {"only the first id key is read", "tasks", "complete", R"({"id": 42, "task_id": "42"})", false,
       "Missing required task 'id' payload", {}},
      {"delete", "tasks", "delete", R"({"id": "7"})", true, "Task '7' deleted & synced.", {"delete_task(7)"}},
      {"complete failure unchanged", "todoist", "complete", R"({"id": "9"})", false, "Task not found: 9",
       {"complete_task(9)"}, failing("complete_task", "Task not found: 9")},
      {"complete without tasks", "todoist", "complete", R"({"task_id": "42"})", false,
       "Task list is not available in this build", {}, without("complete_task")},
      {"sync", "tasks", "force_sync", "{}", true, "Todoist task sync initiated successfully.",
       {"start_todoist_sync()"}},
      {"sync without token", "todoist", "sync", "{}", false,
       "No Todoist token configured. Please save your API token first.", {"start_todoist_sync()"},
       failing("start_todoist_sync", "No Todoist token configured. Please save your API token first.")},
      {"sync status", "todoist", "status", "{}", true, "Todoist sync status: connected=true, token_saved=false.",
       {"build_todoist_sync_status()"}},
      {"sync status without tasks", "todoist", "status", "{}", false, "Task list is not available in this build", {},
       without("build_todoist_sync_status")},
      // statistics
      {"stats failure", "statistics", "show", "{}", false, "Failed to retrieve productivity stats: Database not initialized",
       {"load_productivity_figures()"}, failing("load_productivity_figures", "Database not initialized")},
      {"stats not built", "stats", "show", "{}", false,
       "Failed to retrieve productivity stats: Productivity metrics service is not available in this build", {},
       without("load_productivity_figures")},
      // snippet
      {"empty snippet payload", "snippet", "create", "{}", true,
       "Snippet '//snip' (UUID: new-uuid) saved successfully.",
       {"create_snippet(//snip,,Generated Snippet,AI Created Snippet,Text,<none>)", "announce_snippet_saved()"}},
      {"group by name ignoring case", "snippet", "create",
       R"({"keyword": "sig", "snippet_text": "Regards", "title": "Signature", "group": "WORK"})", true,
       "Snippet 'sig' (UUID: new-uuid) saved successfully.",
       {"list_groups()", "create_snippet(sig,Regards,Signature,AI Created Snippet,Text,g-1)",
        "announce_snippet_saved()"},
       with_groups()},
      {"group by uuid", "snippet", "create", R"({"group_id": "g-2", "content_type": "Html"})", true,
       "Snippet '//snip' (UUID: new-uuid) saved successfully.",
       {"list_groups()", "create_snippet(//snip,,Generated Snippet,AI Created Snippet,Html,g-2)",
        "announce_snippet_saved()"},
       with_groups()},
      {"unknown group", "snippet", "create", R"({"group": "Travel"})", true,
       "Snippet '//snip' (UUID: new-uuid) saved successfully.",
       {"list_groups()", "create_snippet(//snip,,Generated Snippet,AI Created Snippet,Text,<none>)",
        "announce_snippet_saved()"},
       with_groups()},
      {"unreadable groups", "snippet", "create", R"({"group": "Work"})", true,
       "Snippet '//snip' (UUID: new-uuid) saved successfully.",
       {"list_groups()", "create_snippet(//snip,,Generated Snippet,AI Created Snippet,Text,<none>)",
        "announce_snippet_saved()"},
       failing("list_groups", "Database not initialized")},
      {"snippet failure tells nobody", "snippet", "create", R"({"keyword": "dup"})", false,
       "Failed to create snippet: Keyword already exists",
       {"create_snippet(dup,,Generated Snippet,AI Created Snippet,Text,<none>)"},
       failing("create_snippet", "Keyword already exists")},
      // audio and speech
      {"dictionary term", "audio", "add_term", R"({"word": "tavrelo", "replacement": "Tavrelo"})", true,
       "Custom dictionary term 'tavrelo' -> 'Tavrelo' saved.", {"add_dictionary_term(tavrelo,Tavrelo)"}},
      {"dictionary word missing", "speech", "add_dictionary", R"({"replacement": "x"})", false,
       "Missing required 'word' payload", {}},
      {"dictionary replacement missing", "speech", "add_dictionary", R"({"word": "x"})", false,
       "Missing required 'replacement' payload", {}},
      {"dictionary without speech", "speech", "add_dictionary", R"({"word": "a", "replacement": "b"})", false,
       "Failed to add dictionary entry: Speech is not available in this build", {}, without("add_dictionary_term")},
      {"clear speech history", "speech", "clear_history", "{}", true, "Speech transcription history cleared.",
       {"clear_speech_history()"}},
      {"clear speech history failure", "speech", "clear_history", "{}", false,
       "Failed to clear speech history: disk I/O error", {"clear_speech_history()"},
       failing("clear_speech_history", "disk I/O error")},
      {"speech statistics unreadable show zeros", "audio", "stats", "{}", true,
       "🎙️ Speech Audio Intelligence\n• Total Words Dictated: 0\n• Audio Spoken Time: 0s\n"
       "• Estimated Time Saved: 0m\n• Average WPM: 0.0",
       {"compute_speech_statistics()"}, failing("compute_speech_statistics", "no such table")},
      {"speech statistics without speech", "audio", "stats", "{}", false, "Speech is not available in this build",
       {}, without("compute_speech_statistics")},
      // pomodoro
      {"pomodoro preset", "pomodoro", "preset", R"({"work": 50, "short_break": 10})", true,
       "Pomodoro preset selected: 50m Work / 10m Short Break.", {}},
      {"pomodoro preset defaults for non-integers", "pomodoro", "switch_preset", R"({"work": "50", "short_break": 2.5})",
       true, "Pomodoro preset selected: 25m Work / 5m Short Break.", {}},
      {"pomodoro other", "pomodoro", "start", "{}", true, "Pomodoro timer command 'start' processed.", {}},
      // journal
      {"journal generation", "journal", "generate", "{}", true, "Activity journal generation triggered for today.",
       {"start_journal_generation()"}},
      {"journal already running", "journal", "create_now", "{}", false,
       "Journal generation error: Journal generation is already in progress", {"start_journal_generation()"},
       failing("start_journal_generation", "Journal generation is already in progress")},
      {"journal query failure", "journal", "latest", "{}", true, "No recorded journal entries found yet.",
       {"query_journal_entries()"}, failing("query_journal_entries", "no such table")},
      {"journal without journal", "journal", "generate", "{}", false,
       "Journal generation error: Activity journal is not available in this build", {},
       without("start_journal_generation")},
      // fallback
      {"unknown domain", "weather", "default", R"({"city": "Bandung"})", true,
       "Hub action 'default' in domain 'weather' completed successfully.", {}},
  };
  return table;
}

TEST(ExecuteHubAction, EveryRowAnswersItsTextAndReachesOnlyItsCallee) {
  for (const Case& c : cases()) {
    FakeHubWorld world;
    if (c.setup) c.setup(world);
    const Json payload = Json::parse(c.payload);
    const auto result = execute_hub_action(world.services(), {c.domain, c.action, payload});
    ASSERT_EQ(result.ok(), c.ok) << c.name << ": " << (result.ok() ? *result : result.error_text());
    EXPECT_EQ(result.ok() ? *result : result.error_text(), c.answer) << c.name;
    EXPECT_EQ(world.calls, c.calls) << c.name;
  }
}

TEST(ExecuteHubAction, StatisticsAndJournalBlocks) {
  FakeHubWorld world;
  world.figures = {.total_expansions = 120, .active_days = 9, .current_streak = 4, .longest_streak = 11,
                   .current_xp = 1350, .time_saved_minutes = 60};
  world.speech = {.total_words = 2048, .spoken_time = "12m", .time_saved = "45m", .average_wpm = 131.26};
  // 298 ASCII bytes, then a 3-byte character across byte 300.
  const std::string long_text = std::string(298, 'x') + "€ tail";
  world.journal = {{"2026-12-14", long_text}, {"2026-12-13", "older"}};
  const auto services = world.services();
  const Json none = Json::object();

  EXPECT_EQ(*execute_hub_action(services, {"stats", "x", none}),
            "📊 Productivity Stats\n• Level/XP: 1350 XP\n• Current Streak: 4 days\n• Longest Streak: 11 days\n"
            "• Total Expansions: 120\n• Active Days: 9\n• Time Saved: 60 mins");
  EXPECT_EQ(*execute_hub_action(services, {"speech", "stats", none}),
            "🎙️ Speech Audio Intelligence\n• Total Words Dictated: 2048\n• Audio Spoken Time: 12m\n"
            "• Estimated Time Saved: 45m\n• Average WPM: 131.3");
  EXPECT_EQ(*execute_hub_action(services, {"journal", "latest", none}),
            "📖 Latest Journal Entry (2026-12-14):\n" + std::string(298, 'x') + "...");

  world.journal = {{"2026-12-14", "Short day"}};
  EXPECT_EQ(*execute_hub_action(world.services(), {"journal", "latest", none}),
            "📖 Latest Journal Entry (2026-12-14):\nShort day");
  world.journal.clear();
  EXPECT_EQ(*execute_hub_action(world.services(), {"journal", "latest", none}),
            "No recorded journal entries found yet.");
}

}  // namespace
}  // namespace tavrelo::assistant_actions::tests
