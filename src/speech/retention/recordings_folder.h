#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "utils/clock.h"
#include "utils/result.h"

// The folder of temporary WAV recordings, in the application's own data folder.
namespace tavrelo::speech {

// The application data folder's "speech_recordings", or "./data/speech_recordings" when that
// folder cannot be resolved; created (with its parents) when missing, a failure ignored.
std::filesystem::path speech_recordings_dir();

// Deletes the WAV recordings right in `folder`: regular files (never links, never in sub-folders)
// whose extension is exactly "wav", and, given an age, only those modified more than that long
// before `now` (a file from the future stays). A folder that is missing or empty gives 0; one that
// cannot be listed (a link included) gives the system's error text, logged. Files that cannot be
// deleted are skipped and not counted.
Result<std::int64_t> purge_recordings_in(const std::filesystem::path& folder,
                                         std::optional<std::chrono::seconds> older_than, Clock::WallTime now);

// Those older than the retention (nothing for 0 or less), in `speech_recordings_dir`.
Result<std::int64_t> purge_expired_recordings(std::int64_t retention_seconds);
// Every recording in `speech_recordings_dir`.
Result<std::int64_t> purge_all_recordings();

}  // namespace tavrelo::speech
