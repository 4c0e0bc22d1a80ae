#pragma once

#include <filesystem>
#include <string>

#include "utils/result.h"

namespace tavrelo::crash {

// The file's bytes; fails with the system's text, "No such file or directory (os error 2)".
Result<std::string> read_file_bytes(const std::filesystem::path& path);

}  // namespace tavrelo::crash
