#include "desktop/files/guarded_opener.h"

#include "utils/inert_files.h"
#include "utils/path_safety.h"

namespace tavrelo::files {

namespace {

namespace fs = std::filesystem;

Status open_or_reveal(platform::Opener& opener, const fs::path& canonical) {
  return is_inert_path(canonical) ? opener.open_path(canonical) : opener.reveal(canonical);
}

bool lies_in_root(const std::optional<fs::path>& root, const fs::path& canonical) {
  if (!root) return false;
  std::error_code error;
  const fs::path canonical_root = fs::canonical(*root, error);
  return !error && lies_within(canonical_root, canonical, /*allow_root=*/true);
}

}  // namespace

Result<fs::path> checked_canonical_path(const fs::path& path) {
  std::error_code error;
  if (!fs::exists(path, error)) return Error("Path does not exist: " + path.string());
  const fs::path canonical = fs::canonical(path, error);
  if (error) return Error("Failed to canonicalize path: " + error.message());
  const std::string text = canonical.string();
  // A canonical POSIX path always begins with "/"; only a leading "-" could read as an option.
  if (text.starts_with('-')) return Error("Rejected unsafe path (starts with '-'): " + text);
  if (text.find_first_of("\"'") != std::string::npos)
    return Error("Rejected unsafe path (contains quotes): " + text);
  return canonical;
}

Status open_path_safely(platform::Opener& opener, const fs::path& path) {
  TAVRELO_ASSIGN_OR_RETURN(fs::path canonical, checked_canonical_path(path));
  return open_or_reveal(opener, canonical);
}

Status reveal_path_safely(platform::Opener& opener, const fs::path& path) {
  TAVRELO_ASSIGN_OR_RETURN(fs::path canonical, checked_canonical_path(path));
  return opener.reveal(canonical);
}

Status open_local_path(platform::Opener& opener, const fs::path& path,
                       const std::optional<fs::path>& data_dir, const fs::path& temp_dir) {
  std::error_code error;
  const fs::path canonical = fs::canonical(path, error);
  if (error) return Error("Invalid path: " + error.message());
  if (!data_dir) return Error(std::string(kNoAppDataDir));
  if (!lies_in_root(data_dir, canonical) && !lies_in_root(temp_dir, canonical))
    return Error(std::string(kOutsideAllowedDirs));
  if (!fs::exists(canonical, error)) return Error("File does not exist: " + path.string());
  return open_or_reveal(opener, canonical);
}

}  // namespace tavrelo::files
