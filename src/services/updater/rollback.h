#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/update_installer.h"
#include "services/updater/package_download.h"
#include "utils/result.h"

namespace tavrelo::updater {

inline constexpr std::string_view kUpdaterLogTarget = "tavrelo_lib::commands::updater_cmds";
inline constexpr std::string_view kNoPreviousVersion = "No previous version found for rollback.";
inline constexpr std::string_view kNoPublicKey =
    "This build has no updater public key, so no update package can be verified or installed.";

struct RollbackTargets {
  std::string manifest_endpoint;
  std::string public_key;  // empty (a build without a real key): every package is refused
  std::filesystem::path download_folder;
  platform::UpdateInstaller* installer = nullptr;
  std::function<void()> restart;  // asks the host to end the loop and start the program again
  std::uint64_t max_package_bytes = kMaxPackageBytes;
};

// Installs whatever release the manifest offers, older or equal versions included: checks,
// downloads, verifies the signature, installs, then marks the process as quitting and asks for
// the restart. Any failure leaves the installed program as it was and returns its text.
Status roll_back_to_previous_version(const RollbackTargets& targets);

}  // namespace tavrelo::updater
