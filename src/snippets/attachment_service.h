#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "snippets/file_io.h"
#include "utils/result.h"

// Writing, staging, copying and removing a snippet's files. Every uuid that reaches a path must
// name exactly one folder below the attachment root ("Invalid UUID" otherwise), and every file
// name is reduced to one plain component, so nothing is written or removed outside it.
namespace tavrelo::services {

inline constexpr std::string_view kOutsideStaging = "Staged path is outside the staging directory";
inline constexpr std::string_view kInvalidFileName = "Invalid file name";
inline constexpr std::string_view kAttachmentsFolderNotFound = "Attachments folder not found";

// Writes an upload to a fresh "<uuid>.bin" in the staging folder; its path.
Result<std::string> save_attachment_file(std::span<const std::uint8_t> bytes);

// Writes `bytes` as root/uuid/<stored file name of `name`>, replacing a file of that name.
Result<std::string> store_attachment_bytes(std::string_view uuid, std::string_view name,
                                           std::span<const std::uint8_t> bytes);
Result<std::string> store_attachment_bytes_in(const std::filesystem::path& root, std::string_view uuid,
                                              std::string_view name, std::span<const std::uint8_t> bytes);

// Moves a staged upload (which must lie inside the staging folder) into the snippet's folder.
Result<std::string> store_staged_attachment(std::string_view uuid, std::string_view name,
                                            std::string_view staged_path);

// Removes one stored file; a missing file is fine.
Status delete_attachment_file(std::string_view uuid, std::string_view file_name);

// Removes the snippet's folder with its contents, ignoring failures; a name that is not one
// folder below the root is left alone.
void remove_snippet_folder(std::string_view uuid);

// Removes the files of the snippet's folder except those named in `keep`; failures are ignored.
void remove_snippet_files_except(std::string_view uuid, const std::vector<std::string>& keep);

// Copies the plain files of one snippet's folder into another's; false when the source folder
// does not exist or cannot be listed.
bool copy_snippet_folder(std::string_view from_uuid, std::string_view to_uuid);

// Hands the snippet's folder to the folder opener.
Status open_snippet_attachments(std::string_view uuid);

}  // namespace tavrelo::services
