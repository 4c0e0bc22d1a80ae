#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/blur_list.h"
#include "snippet_engine/types/group.h"
#include "utils/result.h"

namespace tavrelo::assistant_actions {

struct BackupOutcome {
  std::string archive_path;
  std::int64_t snippet_count = 0;
};

struct TodoistSyncFlags {
  bool connected = false;
  bool token_saved = false;
};

// What the statistics answer shows of the hub metrics and the gamification state.
struct ProductivityFigures {
  std::int64_t total_expansions = 0;
  std::int64_t active_days = 0;
  std::uint32_t current_streak = 0;
  std::uint32_t longest_streak = 0;
  std::uint32_t current_xp = 0;
  std::int64_t time_saved_minutes = 0;
};

// What the speech answer shows of the speech statistics; the times come ready-made ("12m", "45s").
struct SpeechFigures {
  std::int64_t total_words = 0;
  std::string spoken_time = "0s";
  std::string time_saved = "0m";
  double average_wpm = 0.0;
};

struct JournalEntryText {
  std::string date;
  std::string rendered_text;
};

// A snippet the assistant proposes; every other field of the record stays empty.
struct ProposedSnippet {
  std::string keyword;
  std::string text;
  std::string name;
  std::string description;
  std::string content_type;
  std::optional<std::string> group_uuid;
};

// The operations of other subsystems that the actions reach. A member left empty is a subsystem
// this build does not have: its actions answer their error form with the reason, never success.
// Storage, clipboard tags, blur, the paste queue and snippets are always present.
struct HubActionServices {
  std::function<Status(std::string_view key, std::string_view value)> write_preference;
  // Stores the tag in its normal form (trimmed, lower-cased) with the default grey; "Invalid tag
  // length" when that form is empty or longer than 64 bytes, and nothing is saved.
  std::function<Status(std::string_view tag_name)> save_default_tag_color;
  std::function<Status(std::string_view text)> send_telegram_text;
  // Asks the user natively first; a refusal fails with "Backup cancelled by user".
  std::function<Result<BackupOutcome>()> confirm_and_create_backup;
  std::function<void(bool enabled)> save_blur_enabled;
  std::function<Result<database::RescanCounts>()> rescan_and_blur_history;
  std::function<void()> clear_paste_queue;
  std::function<Status()> start_todoist_sync;
  std::function<Result<TodoistSyncFlags>()> build_todoist_sync_status;
  std::function<Status(std::string_view task_id)> complete_task;
  std::function<Status(std::string_view task_id)> delete_task;
  std::function<Result<ProductivityFigures>()> load_productivity_figures;
  std::function<Result<std::vector<snippets::Group>>()> list_groups;
  // The new snippet's uuid; the pages and caches are told by `announce_snippet_saved`.
  std::function<Result<std::string>(const ProposedSnippet& snippet)> create_snippet;
  std::function<void()> announce_snippet_saved;
  std::function<Status(std::string_view word, std::string_view replacement)> add_dictionary_term;
  // Saved entries are kept.
  std::function<Status()> clear_speech_history;
  std::function<Result<SpeechFigures>()> compute_speech_statistics;
  std::function<Status()> start_journal_generation;
  // Newest first.
  std::function<Result<std::vector<JournalEntryText>>()> query_journal_entries;
  std::function<Status()> register_lan_service;
};

// The services of this build; subsystems not built are left empty.
HubActionServices installed_hub_action_services();

}  // namespace tavrelo::assistant_actions
