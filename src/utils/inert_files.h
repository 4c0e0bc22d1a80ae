#pragma once

#include <filesystem>
#include <string_view>

// File types that cannot run code when the desktop opens them with their default application.
namespace tavrelo {

// `extension` without its dot ("pdf", "PNG"); compared without regard to ASCII case.
bool is_inert_extension(std::string_view extension);

// Whether anyone may execute the file (false when its status cannot be read).
bool has_exec_permission(const std::filesystem::path& path);

// A folder, or a file without execute permission whose extension is inert.
bool is_inert_path(const std::filesystem::path& path);

}  // namespace tavrelo
