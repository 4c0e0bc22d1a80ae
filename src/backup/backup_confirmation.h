#pragma once

#include <functional>
#include <string_view>

#include "backup/backup_documents.h"
#include "utils/result.h"

namespace tavrelo::backup {

inline constexpr std::string_view kPrivacyWarningTitle = "Privacy Warning";
inline constexpr std::string_view kBackupPrivacyWarning =
    "WARNING: This backup export may contain unencrypted snippets, clipboard history, AI chat content, "
    "attachments, and other private local data in plaintext.\n\nAre you sure you want to proceed?";
inline constexpr std::string_view kBackupCancelled = "Backup cancelled by user";

// Asks the user with a blocking warning dialog (OK and Cancel); true only for OK.
using BackupConfirmation = std::function<bool(std::string_view title, std::string_view message)>;

// Connected by the program that has dialogs; without one every backup or export that asks is
// cancelled.
void set_backup_confirmation(BackupConfirmation confirm);

// The dialog titled `title` with `message`; true only for OK (false when no dialogs are connected).
bool ask_user(std::string_view title, std::string_view message);

// The "Privacy Warning" dialog with `message`.
bool confirm_privacy_warning(std::string_view message);

// The privacy warning first; only OK writes a backup of the open library.
Result<BackupInfo> confirm_and_create_backup();

}  // namespace tavrelo::backup
