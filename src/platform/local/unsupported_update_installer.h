#pragma once

#include "platform/update_installer.h"

namespace tavrelo::platform::local {

inline constexpr std::string_view kUpdateInstallUnsupported =
    "Installing updates is not supported on this desktop: install the new version through the "
    "system's package manager.";

// Linux desktops get the program from their package manager, which owns the installed files.
class UnsupportedUpdateInstaller final : public UpdateInstaller {
 public:
  Status install(const std::filesystem::path&, std::string_view) override {
    return Error(std::string(kUpdateInstallUnsupported));
  }
};

}  // namespace tavrelo::platform::local
