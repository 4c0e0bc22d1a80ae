#pragma once

#include <string_view>

#include "utils/result.h"
#include "utils/threads/runtime.h"

// The import of the user's active Todoist tasks into the local task list. A run downloads them,
// creates a local task for each one not linked yet, refreshes the linked ones, and completes (and
// unlinks) the linked ones Todoist no longer lists. Its progress goes to every window as events.
namespace tavrelo::tasks {

inline constexpr std::string_view kNoTodoistTokenConfigured =
    "No Todoist token configured. Please save your API token first.";

inline constexpr std::string_view kSyncStartedEvent = "todoist-sync-started";
inline constexpr std::string_view kSyncProgressEvent = "todoist-sync-progress";
inline constexpr std::string_view kSyncErrorEvent = "todoist-sync-error";
inline constexpr std::string_view kSyncCompleteEvent = "todoist-sync-complete";
inline constexpr std::string_view kLastSyncedAtKey = "todoist_last_synced_at";

// Starts a run on `runtime` with the saved token and answers at once; a one-shot run of the
// program waits for it (up to 120 s). Without a token it fails with kNoTodoistTokenConfigured.
// While a run goes on, a start starts nothing and succeeds.
Status start_todoist_sync(runtime::Runtime& runtime = runtime::process_runtime());

}  // namespace tavrelo::tasks
