#include "utils/inert_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace tavrelo {

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 32> kInertExtensions = {
    "txt", "md",  "pdf", "csv",  "json", "log",  "png", "jpg", "jpeg", "gif", "webp",
    "bmp", "svg", "ico", "tiff", "mp3",  "wav",  "ogg", "m4a", "flac", "mp4", "webm",
    "mov", "mkv", "zip", "docx", "xlsx", "pptx", "odt", "ods", "rtf",  "tif",
};

std::string ascii_lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

}  // namespace

bool has_exec_permission(const fs::path& path) {
  std::error_code error;
  const auto status = fs::status(path, error);
  if (error) return false;
  using fs::perms;
  return (status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none;
}

bool is_inert_extension(std::string_view extension) {
  const std::string lowered = ascii_lower(extension);
  return std::find(kInertExtensions.begin(), kInertExtensions.end(), lowered) != kInertExtensions.end();
}

bool is_inert_path(const fs::path& path) {
  std::error_code error;
  if (fs::is_directory(path, error)) return true;
  if (has_exec_permission(path)) return false;
  const std::string extension = path.extension().string();
  return extension.size() > 1 && is_inert_extension(std::string_view(extension).substr(1));
}

}  // namespace tavrelo
