#include "platform/local/key_files.h"

#include <algorithm>
#include <system_error>

namespace tavrelo::platform::local {

std::filesystem::path key_folder(const std::filesystem::path& data_dir) {
  return data_dir / ".keys";
}

std::filesystem::path user_key_path(const std::filesystem::path& data_dir) {
  return key_folder(data_dir) / "user.key";
}

std::filesystem::path credentials_path(const std::filesystem::path& data_dir) {
  return key_folder(data_dir) / "credentials.json";
}

std::vector<std::filesystem::path> files_never_leaving_data_folder(const std::filesystem::path& data_dir) {
  return {user_key_path(data_dir), credentials_path(data_dir)};
}

bool never_leaves_data_folder(const std::filesystem::path& data_dir, const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path keys =
      std::filesystem::weakly_canonical(std::filesystem::absolute(key_folder(data_dir), error), error);
  if (error) return true;
  const std::filesystem::path candidate =
      std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  // A path that cannot be resolved is not known to lie elsewhere.
  if (error) return true;
  const auto [keys_end, candidate_at] =
      std::mismatch(keys.begin(), keys.end(), candidate.begin(), candidate.end());
  return keys_end == keys.end();
}

}  // namespace tavrelo::platform::local
