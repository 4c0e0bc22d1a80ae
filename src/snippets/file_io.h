#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "utils/result.h"

// Whole-file reads and writes that fail with the operating system's error text.
namespace tavrelo::services {

using Bytes = std::vector<std::uint8_t>;

Status write_file_bytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
Result<Bytes> read_file_bytes(const std::filesystem::path& path);
Status create_folders(const std::filesystem::path& folder);

}  // namespace tavrelo::services
