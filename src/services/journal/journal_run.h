#pragma once

#include <filesystem>
#include <string_view>

#include "activity/store/activity_key.h"
#include "utils/json.h"
#include "utils/local_dates.h"
#include "utils/result.h"

// The one journal generation the commands and the assistant start for today. The backfill does
// not wait for this guard; it only leaves alone the day the started run writes.
namespace tavrelo::journal {

inline constexpr std::string_view kJournalGenerationCompleteEvent = "journal-generation-complete";

// Whether a generation started here is running.
bool is_journal_generating();

// Starts today's journal (local date) on the process runtime and returns at once. Fails with
// "Journal generation is already in progress" while one runs, or with the activity key's or
// path's error. The run ends with one "journal-generation-complete" {success, error} to every
// window, sent after the guard is dropped.
Status start_journal_generation();

// The backfill's generation of one day: left to the started run (success, nothing written here)
// while that run writes the same day.
Status generate_journal_unless_running(const activity::ActivityKey& key, const std::filesystem::path& db_path,
                                       dates::Date date);

// The event's payload for an outcome.
Json journal_generation_payload(const Status& outcome);

}  // namespace tavrelo::journal
