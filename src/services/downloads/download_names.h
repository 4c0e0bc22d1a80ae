#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

// What the downloads list makes of a file's name, size and time.
namespace tavrelo::downloads {

// Browsers' partial files, office lock files, hidden entries and build folders: left out of the
// list, and a folder so named is not entered.
bool is_ignored_download(std::string_view name);

// The extension (without its dot, any case) of an image format the list marks as such.
bool is_image_extension(std::string_view extension);

// The text after the last dot; empty when there is none or the only dot starts the name.
std::string_view download_extension(std::string_view name);

// "512 B", "1.5 KB", "2.00 MB", "1.25 GB" (binary units).
std::string size_text(std::uint64_t bytes);

// Milliseconds since 1970-01-01 UTC, truncated; 0 for anything earlier.
std::uint64_t unix_millis(std::chrono::system_clock::time_point time);

}  // namespace tavrelo::downloads
