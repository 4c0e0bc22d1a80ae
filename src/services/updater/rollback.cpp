#include "services/updater/rollback.h"

#include "services/updater/package_signature.h"
#include "services/updater/release_manifest.h"
#include "services/updater/release_version.h"
#include "utils/log.h"
#include "utils/threads/quitting.h"

namespace tavrelo::updater {

namespace {

void log_progress(std::uint64_t received, std::optional<std::uint64_t> expected) {
  log::info(kUpdaterLogTarget, "[UPDATER] Downloaded " + std::to_string(received) + " / " +
                                   (expected ? std::to_string(*expected) : std::string("None")));
}

// Whether the offered version may replace the running one: a newer or the same version, or the
// one that ran before it.
Status check_offered_version(const RollbackTargets& targets, const std::string& offered) {
  const std::optional<int> order = compare_release_versions(offered, targets.running_version);
  if (!order) return Error("The offered release version \"" + offered + "\" is not a version number");
  if (*order >= 0 || offered == targets.previous_version) return {};
  return Error("Version " + offered + " is older than the running version " + targets.running_version +
               " and is not the version that ran before it");
}

Status check_signed_version(std::string_view trusted_comment, const std::string& offered) {
  const std::optional<std::string_view> vouched = signed_version(trusted_comment);
  if (!vouched) return Error("The package signature does not name the package's version");
  if (*vouched != offered)
    return Error("The package is signed as version " + std::string(*vouched) + ", not " + offered);
  return {};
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
  log::info(kUpdaterLogTarget, "[UPDATER] Found previous version: " + offered->version +
                                   ". Proceeding to download and install.");

  // Refused before any download: without a trusted key nothing could be verified anyway.
  if (targets.public_key.empty()) return Error(std::string(kNoPublicKey));
  TAVRELO_TRY(check_offered_version(targets, offered->version));

  TAVRELO_ASSIGN_OR_RETURN(
      const DownloadedPackage package,
      download_package({offered->url, targets.download_folder, targets.max_package_bytes, log_progress}));
  log::info(kUpdaterLogTarget, "[UPDATER] Download finished. Installing...");

  TAVRELO_ASSIGN_OR_RETURN(const std::string trusted_comment,
                           verify_package_signature(package.file(), offered->signature, targets.public_key));
  TAVRELO_TRY(check_signed_version(trusted_comment, offered->version));
  TAVRELO_TRY(targets.installer->install(package.file(), offered->version));

  is_quitting().exchange(true);
  if (targets.restart) targets.restart();
  return {};
}

}  // namespace tavrelo::updater
