#pragma once

#include <filesystem>
#include <optional>
#include <span>

#include "platform/types.h"
#include "utils/result.h"

// Files only the current user may read (mode 0600 in folders of mode 0700), written so that a
// reader never sees a half-written file.
namespace tavrelo::platform::local {

// Creates `folder` (and its parents) and restricts it to the user.
Status ensure_private_folder(const std::filesystem::path& folder);

// Replaces `path` by writing a temporary file beside it and renaming it over.
Status write_private_file(const std::filesystem::path& path, std::span<const std::uint8_t> data);

// As write_private_file, but failing with the operating system's text alone ("No such file or
// directory (os error 2)"), for callers that name the file in their own words.
Status write_private_file_system_text(const std::filesystem::path& path, std::span<const std::uint8_t> data);

// The whole file; fails with the operating system's text alone, as above.
Result<Bytes> read_whole_file(const std::filesystem::path& path);

// Creates `path` with `data` unless it exists already; true when this call created it. Two
// processes racing here agree on one file: the loser keeps the winner's content.
Result<bool> create_private_file_once(const std::filesystem::path& path, std::span<const std::uint8_t> data);

// None when the file does not exist.
Result<std::optional<Bytes>> read_file_if_present(const std::filesystem::path& path);

// Overwrites the file's bytes in place with zeros, flushes them to disk, then removes the file, so
// that what it held is not left readable on the disk; a missing file is fine. A link is removed
// without touching what it points to.
Status erase_file(const std::filesystem::path& path);

}  // namespace tavrelo::platform::local
