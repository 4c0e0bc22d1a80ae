#include "platform/sim/facilities/sim_update_installer.h"

namespace tavrelo::platform::sim {

namespace fs = std::filesystem;

namespace {
constexpr const char* kUpdatesFolder = "updates";
}  // namespace

Status SimUpdateInstaller::install(const fs::path& verified_package, std::string_view version) {
  std::lock_guard guard(mutex_);
  std::error_code error;
  const fs::path folder = data_dir_ / kUpdatesFolder;
  fs::create_directories(folder, error);
  if (error) return Error("Failed to keep the update package: " + error.message());
  // Numbered, never named after the offered version: that text comes from the network.
  const fs::path kept = folder / ("package-" + std::to_string(installs_.size() + 1));
  fs::copy_file(verified_package, kept, fs::copy_options::overwrite_existing, error);
  if (error) return Error("Failed to keep the update package: " + error.message());
  const std::uintmax_t bytes = fs::file_size(kept, error);
  installs_.push_back({std::string(version), kept, error ? 0 : bytes});
  return {};
}

std::vector<RecordedInstall> SimUpdateInstaller::installs() const {
  std::lock_guard guard(mutex_);
  return installs_;
}

}  // namespace tavrelo::platform::sim
