#pragma once

#include <filesystem>
#include <string_view>

// File types that cannot run code when the desktop opens them with their default application.
namespace tavrelo {

// `extension` without its dot ("pdf", "PNG"); compared without regard to ASCII case.
bool is_inert_extension(std::string_view extension);

// A folder, or a file without execute permission whose extension is inert.
bool is_inert_path(const std::filesystem::path& path);

}  // namespace tavrelo
