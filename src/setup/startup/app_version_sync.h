#pragma once

#include <filesystem>

namespace tavrelo::setup {

// Keeps the stored `app_version` preference in step with the running version, through a
// short-lived connection of its own before storage initialisation. Returns true when the stored
// text differed (a missing row differs too) and the running version was written; page caches
// keyed to the version are then stale, and the version stored before is recorded as the previous
// version, the one older release a rollback may install. Failures have no effect.
bool sync_app_version(const std::filesystem::path& database_path);

}  // namespace tavrelo::setup
