#include "platform/sim/sim_platform.h"

#include "platform/local/file_key_notice.h"

namespace tavrelo::platform::sim {

namespace {

Result<std::unique_ptr<SimPlatform>> assemble(PlatformOptions options) {
  if (options.data_dir.empty()) return Error("The sim desktop needs a data folder");
  if (!options.clock) return Error("The sim desktop needs a clock");
  const auto profile = options.profile_root.empty() ? options.data_dir / "sim-profile" : options.profile_root;
  return std::make_unique<SimPlatform>(options.data_dir, profile, std::move(options.clock));
}

}  // namespace

Result<std::unique_ptr<Platform>> SimPlatform::create(PlatformOptions options) {
  TAVRELO_ASSIGN_OR_RETURN(auto platform, assemble(std::move(options)));
  // The simulated desktop never asks the session for a keyring, so that every run is the same
  // wherever it runs: its secrets stay under the data folder's file key.
  local::warn_file_key_only("the simulated desktop keeps no keys");
  return std::unique_ptr<Platform>(std::move(platform));
}

Result<std::unique_ptr<Platform>> SimPlatform::create_with_keyring(PlatformOptions options,
                                                                   const keyring::KeyringConnector& connect) {
  const auto data_dir = options.data_dir;
  TAVRELO_ASSIGN_OR_RETURN(auto platform, assemble(std::move(options)));
  platform->keyring_ = keyring::DataFolderSecrets::open(data_dir, connect);
  return std::unique_ptr<Platform>(std::move(platform));
}

SimPlatform::SimPlatform(const std::filesystem::path& data_dir, const std::filesystem::path& profile_root,
                         std::shared_ptr<Clock> clock)
    : core_(std::move(clock)),
      pipeline_(core_),
      messaging_(core_),
      hooks_(core_),
      keyboard_(core_),
      injection_(core_, pipeline_),
      windows_(core_),
      clipboard_(core_),
      automation_(core_),
      session_(core_),
      protection_(data_dir),
      credentials_(data_dir, protection_),
      folders_(profile_root),
      registry_(profile_root / "registry.json"),
      system_(core_),
      opener_(core_),
      processes_(core_),
      screens_(core_),
      capture_(core_),
      audio_(core_),
      recognizer_(core_),
      installer_(data_dir),
      signatures_(core_),
      desktop_(core_, pipeline_, credentials_, folders_) {}

}  // namespace tavrelo::platform::sim
