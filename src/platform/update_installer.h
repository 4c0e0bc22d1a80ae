#pragma once

#include <filesystem>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::platform {

// Puts a downloaded release package in place of the installed program. Called only with a
// package whose signature has already been verified; the caller restarts the program afterwards.
class UpdateInstaller {
 public:
  virtual ~UpdateInstaller() = default;

  virtual Status install(const std::filesystem::path& verified_package, std::string_view version) = 0;
};

}  // namespace tavrelo::platform
