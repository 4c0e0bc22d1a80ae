#pragma once

#include <filesystem>

#include "utils/json.h"
#include "utils/result.h"

// Small JSON documents kept in private files.
namespace tavrelo::platform::local {

// An empty object when the file does not exist.
Result<Json> load_json_file(const std::filesystem::path& path);
Status save_json_file(const std::filesystem::path& path, const Json& document);

}  // namespace tavrelo::platform::local
