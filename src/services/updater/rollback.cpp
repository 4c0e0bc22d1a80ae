#include "services/updater/rollback.h"

#include "services/updater/package_signature.h"
#include "services/updater/release_manifest.h"
#include "utils/log.h"
#include "utils/threads/quitting.h"

namespace tavrelo::updater {

namespace {

void log_progress(std::uint64_t received, std::optional<std::uint64_t> expected) {
  log::info(kUpdaterLogTarget, "[UPDATER] Downloaded " + std::to_string(received) + " / " +
                                   (expected ? std::to_string(*expected) : std::string("None")));
}

}  // namespace

Status roll_back_to_previous_version(const RollbackTargets& targets) {
  log::info(kUpdaterLogTarget, "[UPDATER] Checking for rollback to previous version.");
  if (!targets.installer) return Error("No update installer on this desktop");

  TAVRELO_ASSIGN_OR_RETURN(const std::optional<OfferedRelease> offered,
                           check_for_release(targets.manifest_endpoint));
  if (!offered) {
    log::info(kUpdaterLogTarget, "[UPDATER] No previous version found.");
    return Error(std::string(kNoPreviousVersion));
  }
  // No version comparison: an older or equal version is exactly what a rollback installs.
  log::info(kUpdaterLogTarget, "[UPDATER] Found previous version: " + offered->version +
                                   ". Proceeding to download and install.");

  // Refused before any download: without a trusted key nothing could be verified anyway.
  if (targets.public_key.empty()) return Error(std::string(kNoPublicKey));

  TAVRELO_ASSIGN_OR_RETURN(
      const DownloadedPackage package,
      download_package({offered->url, targets.download_folder, targets.max_package_bytes, log_progress}));
  log::info(kUpdaterLogTarget, "[UPDATER] Download finished. Installing...");

  TAVRELO_TRY(verify_package_signature(package.file(), offered->signature, targets.public_key));
  TAVRELO_TRY(targets.installer->install(package.file(), offered->version));

  is_quitting().exchange(true);
  if (targets.restart) targets.restart();
  return {};
}

}  // namespace tavrelo::updater
