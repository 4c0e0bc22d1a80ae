#pragma once

#include <filesystem>
#include <mutex>
#include <set>

#include "platform/known_folders.h"

namespace tavrelo::platform::local {

// Known folders laid out below one profile folder, as a user profile would hold them:
// Documents, Downloads, Pictures, Music, AppData/Local, AppData/Roaming and AppData/Local/Temp.
// Each is created when first asked for.
class ProfileFolders final : public KnownFolders {
 public:
  explicit ProfileFolders(std::filesystem::path root);

  Result<std::filesystem::path> path(KnownFolder folder) override;
  Result<std::filesystem::path> temp_folder() override;
  // The profile folder itself.
  Result<std::filesystem::path> home() override;

  // Makes the lookup of `folder` fail, as a missing or redirected folder does.
  void set_unavailable(KnownFolder folder, bool unavailable);

 private:
  Result<std::filesystem::path> existing(const std::filesystem::path& relative);

  std::filesystem::path root_;
  std::mutex mutex_;
  std::set<KnownFolder> unavailable_;
};

}  // namespace tavrelo::platform::local
