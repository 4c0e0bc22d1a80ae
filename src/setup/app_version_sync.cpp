#include "setup/app_version_sync.h"

#include <chrono>
#include <string>

#include "database/early_preferences.h"
#include "utils/version.h"

namespace tavrelo::setup {

namespace {
constexpr std::chrono::milliseconds kBusyTimeout{5000};
constexpr std::string_view kAppVersionKey = "app_version";
}  // namespace

bool sync_app_version(const std::filesystem::path& database_path) {
  auto stored = database::read_early_preference(database_path, kAppVersionKey, kBusyTimeout);
  if (!stored) return false;
  if (stored->value_or(std::string{}) == kVersion) return false;
  (void)database::write_early_preference(database_path, kAppVersionKey, kVersion, kBusyTimeout);
  return true;
}

}  // namespace tavrelo::setup
