#include "backup/backup_confirmation.h"

#include "backup/backup_creation.h"
#include "backup/backup_folders.h"
#include "utils/threads/guarded_value.h"

namespace tavrelo::backup {

namespace {

GuardedValue<BackupConfirmation>& confirmation_slot() {
  static GuardedValue<BackupConfirmation> slot;
  return slot;
}

}  // namespace

void set_backup_confirmation(BackupConfirmation confirm) {
  confirmation_slot().set(std::move(confirm));
}

bool ask_user(std::string_view title, std::string_view message) {
  const BackupConfirmation confirm = confirmation_slot().get();
  return confirm && confirm(title, message);
}

bool confirm_privacy_warning(std::string_view message) {
  return ask_user(kPrivacyWarningTitle, message);
}

Result<BackupInfo> confirm_and_create_backup() {
  if (!confirm_privacy_warning(kBackupPrivacyWarning)) return Error(std::string(kBackupCancelled));
  return create_backup_archive(backup_places());
}

}  // namespace tavrelo::backup
