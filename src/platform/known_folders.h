#pragma once

#include <filesystem>

#include "utils/result.h"

// The user's standard folders.
namespace tavrelo::platform {

enum class KnownFolder { documents, downloads, local_app_data, roaming_app_data, pictures, music };

class KnownFolders {
 public:
  virtual ~KnownFolders() = default;

  virtual Result<std::filesystem::path> path(KnownFolder folder) = 0;
  // The folder for temporary files (it exists).
  virtual Result<std::filesystem::path> temp_folder() = 0;
  // The user's home folder, where other programs keep their dot-folders.
  virtual Result<std::filesystem::path> home() = 0;
};

}  // namespace tavrelo::platform
