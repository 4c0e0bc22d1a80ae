#include "setup/startup/app_version_sync.h"

#include <chrono>
#include <string>

#include "database/early_preferences.h"
#include "services/updater/rollback.h"
#include "utils/version.h"

namespace tavrelo::setup {

namespace {
constexpr std::chrono::milliseconds kVersionSyncBusyTimeout{5000};
constexpr std::string_view kAppVersionKey = "app_version";
}  // namespace

bool sync_app_version(const std::filesystem::path& database_path) {
  auto stored = database::read_early_preference(database_path, kAppVersionKey, kVersionSyncBusyTimeout);
  if (!stored) return false;
  if (stored->value_or(std::string{}) == kVersion) return false;
  // The only older release a rollback may install.
  if (*stored && !(*stored)->empty())
    (void)database::write_early_preference(database_path, updater::kPreviousVersionPreference, **stored,
                                           kVersionSyncBusyTimeout);
  (void)database::write_early_preference(database_path, kAppVersionKey, kVersion, kVersionSyncBusyTimeout);
  return true;
}

}  // namespace tavrelo::setup
