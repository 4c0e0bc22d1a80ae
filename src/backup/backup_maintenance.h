#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "backup/backup_folders.h"

namespace tavrelo::backup {

inline constexpr std::string_view kLastBackupAtKey = "last_backup_at";

// "-12", "+5", "7"; none for anything else (blanks, fractions, words, overflow).
std::optional<std::int64_t> parse_unix_seconds(std::string_view text);

// The daily backup, once per program start: a backup when more than a day has passed since the
// last automatic one (a missing or unreadable stamp counts as never), then both folders pruned to
// the newest five. Every failure is swallowed; a failed backup is tried again at the next start.
void run_backup_maintenance(const BackupPlaces& places);

}  // namespace tavrelo::backup
