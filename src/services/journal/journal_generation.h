#pragma once

#include <filesystem>

#include "activity/store/activity_key.h"
#include "utils/local_dates.h"
#include "utils/result.h"

// Writing one day's journal: gathers what the activity database, the git working copy and the main
// database recorded that day, asks the local model for the entry, its title and its emoji, and
// stores the row "manual_<seconds of the day's 00:00 UTC>" (a second run of the day replaces it).
namespace tavrelo::journal {

// Blocking; may take minutes. Either stores the day's row or fails with a text, never leaving a
// partial row. Day activity goes only to a model server on this computer: any other `ollama_url`
// fails before anything is sent.
Status generate_journal_for_date(const activity::ActivityKey& key, const std::filesystem::path& db_path,
                                 dates::Date date);

}  // namespace tavrelo::journal
