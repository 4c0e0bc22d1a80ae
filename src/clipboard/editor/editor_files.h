#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/known_folders.h"
#include "utils/result.h"

// The files a history entry is edited in. They may hold a decrypted secret, so they live in a
// folder of the temporary folder that only the user can enter, are created for the user alone
// without following links, and whatever a previous run left there goes at the next start.
namespace tavrelo::clipboard {

inline constexpr std::string_view kEditorFilePrefix = "tavrelo_edit_";

// "tavrelo_edit_" + id + ".png" for "Image", ".html" for "RichText", ".txt" for any other type.
std::string editor_file_name(std::int64_t id, std::string_view content_type);

// The user's editing folder in the temporary folder, created (0700) when missing. Refused when
// the name is a link, not a folder, or belongs to someone else.
Result<std::filesystem::path> editor_folder(platform::KnownFolders& folders);

// Writes `bytes` as `file_name` in the editing folder (mode 0600, never through a link),
// replacing a file of that name; the file's path.
Result<std::filesystem::path> write_editor_file(platform::KnownFolders& folders, std::string_view file_name,
                                                std::span<const std::uint8_t> bytes);

// Removes every editing file a previous run left behind; a missing folder is nothing to do.
// The number removed.
Result<std::size_t> remove_editor_leftovers(platform::KnownFolders& folders);

}  // namespace tavrelo::clipboard
