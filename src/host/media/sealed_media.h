#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "utils/result.h"

namespace tavrelo::host {

// Files kept sealed on disk that the media route serves opened: for a file it keeps, its opened
// bytes (or why they cannot be had); none for any other file.
using SealedMediaReader =
    std::function<std::optional<Result<std::string>>(const std::filesystem::path& file)>;

}  // namespace tavrelo::host
