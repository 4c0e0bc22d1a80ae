#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "backup/attachment_extraction.h"
#include "backup/backup_folders.h"
#include "backup/library_replacement.h"
#include "utils/result.h"

namespace tavrelo::backup {

inline constexpr std::string_view kTamperedBackup =
    "SECURITY: Backup file integrity check failed. The backup may have been tampered with. Restore aborted.";

// Verifies the archive completely (both documents, the content hash, room for its attachments
// within `limits`) before the library changes, then replaces it and extracts the attachments below
// `attachments` when the manifest has any.
Result<RestoredCounts> restore_backup_zip(const std::filesystem::path& path,
                                          const std::optional<std::filesystem::path>& attachments,
                                          const AttachmentLimits& limits = {});

// A plain JSON backup file (no manifest, no attachments).
Result<RestoredCounts> restore_legacy_backup(const std::filesystem::path& path);

// A file of the backups folder by the name a page gives: an archive when its extension is exactly
// "zip", else a legacy JSON file. "Invalid filename" for a name that would leave the folder.
Result<RestoredCounts> restore_backup_named(const BackupPlaces& places, std::string_view filename);

// A backup document handed over as text.
Result<RestoredCounts> restore_backup_text(std::string_view json_text);

}  // namespace tavrelo::backup
