#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "utils/result.h"

// Where snippet files live: "attachments/<uuid>/<file name>" in the data folder, and staged
// uploads in the user's own "tavrelo_staging_<uid>" in the temporary folder.
namespace tavrelo::services {

inline constexpr std::string_view kInvalidUuid = "Invalid UUID";
inline constexpr std::string_view kNoAttachmentsDir = "Could not determine attachments directory";

// The attachment root of the data folder whose database is open; absent before storage is up.
std::optional<std::filesystem::path> attachments_dir();
std::filesystem::path attachments_dir_in(const std::filesystem::path& data_dir);
std::filesystem::path staging_dir();

// Only ASCII letters, digits and "-" may name a snippet's folder.
bool has_uuid_characters(std::string_view uuid);
// The same, and not empty, so that it names one folder below the root and never the root.
Status check_snippet_folder_name(std::string_view uuid);

// The last component of a name that pages or callers give ('/' and '\' both separate); absent
// when there is none that can name a file ("", ".", "..", a bare separator).
std::optional<std::string> last_file_name_component(std::string_view name);
// That component, or "file".
std::string stored_file_name(std::string_view name);

}  // namespace tavrelo::services
