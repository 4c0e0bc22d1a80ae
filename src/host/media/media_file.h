#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "utils/result.h"
#include "utils/unique_fd.h"

namespace tavrelo::host {

inline constexpr std::string_view kOutsideMediaFolders = "outside the media folders";
inline constexpr std::string_view kNotARegularFile = "not a regular file";

// A media file opened for reading.
struct MediaFile {
  UniqueFd fd;
  std::uint64_t size = 0;
};

// Opens `path` when it is a regular file inside one of `roots`, compared by path components after
// resolving links, never by text prefix. Nothing outside the roots is opened, and the file that
// was opened is checked again, so a folder swapped for a link in between is refused too. The
// error is the text the log names: the system's reason, or `kOutsideMediaFolders`.
Result<MediaFile> open_media_file(const std::filesystem::path& path,
                                  const std::vector<std::filesystem::path>& roots);

}  // namespace tavrelo::host
