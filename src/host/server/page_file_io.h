#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "utils/result.h"

// File reads and writes on behalf of pages, which name paths the host must not trust.
namespace tavrelo::host {

// A regular file's bytes; one larger than `max_bytes` is refused by its size before any is read.
Result<std::string> read_regular_file(const std::filesystem::path& path, std::uint64_t max_bytes);

// Writes `contents` to `path` as given (a path the user chose), never through a link.
Status write_chosen_file(const std::filesystem::path& path, std::string_view contents);

}  // namespace tavrelo::host
