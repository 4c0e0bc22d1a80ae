#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace tavrelo::backup {

// The archive a fresh database is rescued from: folder by folder (the mirror first), newest first,
// the first non-empty "*.zip" regular file that opens as an archive holding "manifest.json".
std::optional<std::filesystem::path> rescue_candidate(const std::vector<std::filesystem::path>& folders);

// Restores the newest backup into the freshly created database of `data_dir`; logs what it did.
// A damaged or tampered archive leaves the fresh database as it is.
void rescue_fresh_database(const std::filesystem::path& data_dir);

}  // namespace tavrelo::backup
