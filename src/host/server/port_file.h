#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "utils/result.h"

namespace tavrelo::host {

// The page server's port, kept in the data folder so that the pages keep one origin (and with
// it their local storage) from one start to the next.
inline constexpr const char* kPortFileName = "page-server.port";

// None when the file is missing or does not hold a port number.
std::optional<std::uint16_t> read_saved_port(const std::filesystem::path& data_dir);
Status save_port(const std::filesystem::path& data_dir, std::uint16_t port);

}  // namespace tavrelo::host
