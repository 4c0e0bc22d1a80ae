#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "activity/store/activity_key.h"
#include "services/journal/journal_day.h"
#include "services/journal/journal_events_text.h"
#include "utils/result.h"

namespace tavrelo::journal {

// What the model is asked for one day's journal.
struct JournalRequest {
  std::string system_prompt;
  std::string user_prompt;
  std::vector<std::string> images;  // base64 screenshots, at most three
  std::string dominant_state;
};

// Everything the journal prompt holds, gathered before any journal model call: events (condensed
// through `summarize` past 200 lines), corrections, sessions, screenshots, git, the day's metrics
// and the language and tone preferences. Fails only when the activity database cannot be opened.
Result<JournalRequest> gather_journal_request(const activity::ActivityKey& key,
                                              const std::filesystem::path& db_path, const JournalDay& day,
                                              const SliceSummarizer& summarize);

}  // namespace tavrelo::journal
