#pragma once

#include <string_view>

#include "utils/json.h"
#include "utils/result.h"

// The one journal generation the commands and the assistant start for today. The backfill calls
// generate_journal_for_date directly and does not consult this guard.
namespace tavrelo::journal {

inline constexpr std::string_view kJournalGenerationCompleteEvent = "journal-generation-complete";

// Whether a generation started here is running.
bool is_journal_generating();

// Starts today's journal (local date) on the process runtime and returns at once. Fails with
// "Journal generation is already in progress" while one runs, or with the activity key's or
// path's error. The run ends with one "journal-generation-complete" {success, error} to every
// window, sent after the guard is dropped.
Status start_journal_generation();

// The event's payload for an outcome.
Json journal_generation_payload(const Status& outcome);

}  // namespace tavrelo::journal
