#pragma once

#include <filesystem>
#include <string_view>

#include "utils/result.h"
#include "utils/unique_fd.h"

namespace tavrelo::ollama {

// A downloaded installer on its way to being run: a new file (0600, created exclusively) in a
// fresh folder only the user can enter (0700), so no other account can swap or read it. The file
// and its folder go with this object.
class InstallerFile {
 public:
  // Makes the folder below `temp_folder` and creates `name` in it; fails with the system's text.
  static Result<InstallerFile> create(const std::filesystem::path& temp_folder, std::string_view name);

  InstallerFile(InstallerFile&& other) noexcept;
  InstallerFile& operator=(InstallerFile&&) = delete;
  InstallerFile(const InstallerFile&) = delete;
  InstallerFile& operator=(const InstallerFile&) = delete;
  ~InstallerFile();

  Status append(std::string_view bytes);
  // Closes the file for writing; its content is complete only when this succeeds.
  Status finish();
  const std::filesystem::path& path() const { return file_; }

 private:
  InstallerFile(std::filesystem::path folder, std::filesystem::path file, UniqueFd fd);

  std::filesystem::path folder_;
  std::filesystem::path file_;
  UniqueFd fd_;
};

}  // namespace tavrelo::ollama
