#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/known_folders.h"
#include "snippet_engine/types/snippet.h"
#include "utils/result.h"

// The file a copied snippet puts on the clipboard: its stored bytes written out so that the
// application the user pastes into can take the file by its path.
namespace tavrelo::magic_menu {

// The last component of the snippet's file_path when it has a usable one (either separator),
// otherwise "snippet_file." followed by its file_type, or by "bin" without one.
std::string staged_file_name(const snippets::Snippet& snippet);

// Writes the decoded base64 bytes under `file_name` into a folder made for this copy alone inside
// the injection temp folder (mode 0700, its file 0600). Nothing that exists is ever written
// through: the folder is new, the file is created exclusively and no link is followed, so a name
// planted beforehand cannot redirect the write. Errors: "Failed to decode base64 file data: …",
// "Failed to create temp directory: …", "Failed to write temp file: …".
Result<std::filesystem::path> stage_file_copy(platform::KnownFolders& folders, std::string_view file_name,
                                              std::string_view base64);

}  // namespace tavrelo::magic_menu
