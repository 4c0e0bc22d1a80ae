#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "services/downloads/downloaded_file.h"
#include "utils/result.h"

// The walk of the downloads folder into its list of newest files.
namespace tavrelo::downloads {

inline constexpr std::size_t kMaxListedDownloads = 1000;
inline constexpr const char* kDownloadsDirNotFound = "Downloads directory not found";
inline constexpr const char* kUnableToReadFolder = "Unable to read folder: ";

// Every regular file below `folder` (links to files followed, linked folders not entered; entries
// whose name is ignored, and all below an ignored folder, left out), the newest first (equal times
// in walk order), at most `kMaxListedDownloads`. `separator` joins the relative path's components.
// A folder whose own name is ignored gives an empty list; a folder that cannot be listed gives
// "Unable to read folder: {folder}: {reason}". Entries below it that cannot be read are skipped.
Result<std::vector<DownloadedFile>> scan_folder(const std::filesystem::path& folder, char separator);

// Walks the folder of `downloads_dir` with the installed path texts and puts the list in place
// of the cached one; on failure ("Downloads directory not found", or the folder's read error) the
// cached list stays.
Status scan_downloads();

}  // namespace tavrelo::downloads
