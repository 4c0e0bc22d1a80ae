#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/update_installer.h"
#include "services/updater/package_download.h"
#include "utils/result.h"
#include "utils/version.h"

namespace tavrelo::updater {

inline constexpr std::string_view kUpdaterLogTarget = "tavrelo_lib::commands::updater_cmds";
inline constexpr std::string_view kNoPreviousVersion = "No previous version found for rollback.";
// The preference where start-up records the version that ran before the running one.
inline constexpr std::string_view kPreviousVersionPreference = "app_previous_version";
inline constexpr std::string_view kNoPublicKey =
    "This build has no updater public key, so no update package can be verified or installed.";

struct RollbackTargets {
  std::string manifest_endpoint;
  std::string public_key;  // empty (a build without a real key): every package is refused
  std::filesystem::path download_folder;
  platform::UpdateInstaller* installer = nullptr;
  std::function<void()> restart;  // asks the host to end the loop and start the program again
  std::uint64_t max_package_bytes = kMaxPackageBytes;
  std::string running_version = std::string(kVersion);
  // The version that ran before the running one, as recorded at start-up; none when unknown.
  std::optional<std::string> previous_version;
};

// Installs the release the manifest offers: checks, downloads, verifies the signature, installs,
// then marks the process as quitting and asks for the restart. The signature must vouch for the
// offered version ("version:{v}" in its trusted comment), and a version older than the running
// one is installed only when it is the recorded previous version: a feed cannot pass an old
// signed package off as another version, nor take the program back to any older release it
// likes. Any failure leaves the installed program as it was and returns its text.
Status roll_back_to_previous_version(const RollbackTargets& targets);

}  // namespace tavrelo::updater
