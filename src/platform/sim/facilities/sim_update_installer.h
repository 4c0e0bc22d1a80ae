#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/update_installer.h"

namespace tavrelo::platform::sim {

struct RecordedInstall {
  std::string version;
  std::filesystem::path kept_package;  // the verified package, copied into the data folder
  std::uintmax_t bytes = 0;
};

// Keeps a copy of the verified package in the data folder's "updates" folder and records the
// install; nothing is run or replaced.
class SimUpdateInstaller final : public UpdateInstaller {
 public:
  explicit SimUpdateInstaller(std::filesystem::path data_dir) : data_dir_(std::move(data_dir)) {}

  Status install(const std::filesystem::path& verified_package, std::string_view version) override;

  std::vector<RecordedInstall> installs() const;

 private:
  std::filesystem::path data_dir_;
  mutable std::mutex mutex_;
  std::vector<RecordedInstall> installs_;
};

}  // namespace tavrelo::platform::sim
