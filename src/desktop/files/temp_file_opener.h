#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

#include "platform/opener.h"
#include "utils/result.h"
#include "utils/threads/runtime.h"

// Content a page holds in memory, shown by the desktop's default application: written to a
// temporary file that is removed again two minutes later.
namespace tavrelo::files {

inline constexpr std::string_view kInvalidExtension = "Invalid extension";
inline constexpr auto kTempFileLifetime = std::chrono::seconds(120);

// ASCII letters and digits only (the empty text passes): "Invalid extension". Then only a type
// that cannot run code when opened: "Not allowed to open this file type: " + extension.
Status check_temp_extension(std::string_view extension);

// "tavrelo_temp_" + a fresh uuid + "." + extension, in `temp_dir`.
std::filesystem::path temp_file_path(const std::filesystem::path& temp_dir, std::string_view extension);

// Writes the bytes (the system's error text on failure, and nothing else happens), has the file
// opened and removes it after kTempFileLifetime, both on `runtime` without being waited for.
// Opening and removal failures are not reported. The extension must have passed the check.
Status open_temp_file_then_delete(std::shared_ptr<platform::Opener> opener,
                                  const std::filesystem::path& temp_dir, std::span<const std::uint8_t> bytes,
                                  std::string_view extension, runtime::Runtime& runtime);

}  // namespace tavrelo::files
