#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/known_folders.h"
#include "utils/result.h"

// Files the injectors write for applications that take a path instead of clipboard content.
namespace tavrelo::clipboard {

// The system temporary folder's "tavrelo_files".
Result<std::filesystem::path> injection_temp_folder(platform::KnownFolders& folders);

// Decodes the base64 text and writes it under `file_name` into the temporary folder (created
// when missing). Errors: "Failed to decode base64 file data: …", "Failed to create temp
// directory: …", "Failed to write temp file: …". A name that is not one plain path component
// is refused as a write failure.
Result<std::filesystem::path> write_temp_file_from_base64(platform::KnownFolders& folders,
                                                          std::string_view file_name,
                                                          std::string_view base64);

// Of an image argument: everything after the first comma, the whole text without one.
std::string_view base64_part(std::string_view image);
// "pasted_", 32 hexadecimal digits of a random version 4 UUID, ".", and the data URL's image
// type when it is plain letters and digits ("png" otherwise).
std::string temp_image_file_name(std::string_view image);

}  // namespace tavrelo::clipboard
