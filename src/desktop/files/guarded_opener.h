#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/opener.h"
#include "utils/result.h"

// Opening files and folders that a caller names. Nothing here starts a program: a path of a type
// that could run code is shown selected in its folder instead of being opened.
namespace tavrelo::files {

inline constexpr std::string_view kNoAppDataDir = "Could not determine app data directory";
inline constexpr std::string_view kOutsideAllowedDirs = "Access denied: path is outside allowed directories";

// The path made canonical and refused when its text could be read as an option or holds quotes:
// "Path does not exist: ", "Failed to canonicalize path: ", "Rejected unsafe path (starts with
// '-'): ", "Rejected unsafe path (contains quotes): ".
Result<std::filesystem::path> checked_canonical_path(const std::filesystem::path& path);

// The checks, then opens an inert path (a folder, a document, an image …) and reveals any other.
Status open_path_safely(platform::Opener& opener, const std::filesystem::path& path);
// The checks, then shows the item selected in its folder.
Status reveal_path_safely(platform::Opener& opener, const std::filesystem::path& path);

// Opens a path inside the data folder or the temporary folder (compared by path components
// after canonicalising; a root that cannot be canonicalised allows nothing): "Invalid path: ",
// kNoAppDataDir, kOutsideAllowedDirs, "File does not exist: ". A path of a type that could run
// code is revealed, never opened.
Status open_local_path(platform::Opener& opener, const std::filesystem::path& path,
                       const std::optional<std::filesystem::path>& data_dir,
                       const std::filesystem::path& temp_dir);

}  // namespace tavrelo::files
