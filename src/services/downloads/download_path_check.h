#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// Whether a path a page sends names a file inside the downloads folder.
namespace tavrelo::downloads {

inline constexpr const char* kInvalidDownloadPath = "Invalid or unauthorized download path";

// The canonical path of `requested` (blanks and double quotes at its ends and a leading "\\?\"
// dropped) when it exists and lies strictly inside `folder`, compared by path components after both
// are resolved, never by text: a sibling whose name starts with the folder's, a link leading out
// and ".." are refused. Letter case counts as the file system counts it. Callers act on the path
// returned, never on the text they were sent.
std::optional<std::filesystem::path> resolve_download_path(const std::filesystem::path& folder,
                                                           std::string_view requested);

// The same against the current downloads folder; none when there is none.
std::optional<std::filesystem::path> resolve_download_path(std::string_view requested);

}  // namespace tavrelo::downloads
