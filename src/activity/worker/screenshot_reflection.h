#pragma once

#include <optional>
#include <string>
#include <vector>

#include "activity/model/activity_model_client.h"
#include "activity/model/activity_records.h"
#include "activity/screenshots/screenshot_files.h"
#include "utils/clock.h"

// The worker's model stage: pending screenshots and recent activity become at most one reflection
// journal, and the screenshots are gone afterwards whatever the model did.
namespace tavrelo::activity {

// What the tick read before it closed the database.
struct ReflectionInputs {
  std::vector<ProcessingQueueEntry> pending;  // oldest first, at least one
  std::string events_json;
  std::string corrections_block;
  std::string topic;
  std::string git_block;
};

// Read anew on every tick.
struct ReflectionSettings {
  ActivityModelClient client;
  std::optional<std::string> journal_tone;
};

// From the preferences `ollama_url`, `text_model` and `journal_tone`.
ReflectionSettings reflection_settings_from_preferences();

// An accepted journal and the queue hash it is stored under.
struct TaggedJournal {
  std::string id;
  StructuredJournal journal;
};

// Asks for the reflection (with the screenshots that can still be read), then for its conversion
// into a journal, and accepts the result when it reads and passes the checks. Any failure only
// means no journal. Removes every pending screenshot and its thumbnail before returning.
std::optional<TaggedJournal> reflect_on_screenshots(const ReflectionInputs& inputs,
                                                    const ReflectionSettings& settings,
                                                    const ScreenshotFiles& files, Clock& clock);

}  // namespace tavrelo::activity
