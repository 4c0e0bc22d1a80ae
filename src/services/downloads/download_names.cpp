#include "services/downloads/download_names.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "utils/ascii.h"

namespace tavrelo::downloads {

namespace {

constexpr std::array<std::string_view, 5> kIgnoredEndings = {".tmp", ".crdownload", ".part", ".download",
                                                             ".aria2"};
constexpr std::array<std::string_view, 4> kIgnoredNames = {"node_modules", "target", "build", "dist"};
constexpr std::array<std::string_view, 14> kImageExtensions = {
    "png", "jpg", "jpeg", "webp", "gif", "bmp", "ico", "tiff", "svg", "tga", "pnm", "hdr", "qoi", "dds"};

// The endings and extensions compared are ASCII, so folding the ASCII letters decides as a full
// lower-casing would.
bool equals_folded(std::string_view text, std::string_view lower) {
  return text.size() == lower.size() && std::equal(text.begin(), text.end(), lower.begin(),
                                                   [](char a, char b) { return ascii::lower(a) == b; });
}

bool ends_with_folded(std::string_view text, std::string_view lower) {
  return text.size() >= lower.size() && equals_folded(text.substr(text.size() - lower.size()), lower);
}

std::string with_unit(const char* format, double value) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), format, value);
  return text.data();
}

}  // namespace

bool is_ignored_download(std::string_view name) {
  if (name.starts_with(".") || name.starts_with("~$")) return true;
  for (std::string_view ending : kIgnoredEndings)
    if (ends_with_folded(name, ending)) return true;
  return std::find(kIgnoredNames.begin(), kIgnoredNames.end(), name) != kIgnoredNames.end();
}

bool is_image_extension(std::string_view extension) {
  return std::any_of(kImageExtensions.begin(), kImageExtensions.end(),
                     [extension](std::string_view image) { return equals_folded(extension, image); });
}

std::string_view download_extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return name.substr(dot + 1);
}

std::string size_text(std::uint64_t bytes) {
  const double kb = static_cast<double>(bytes) / 1024.0;
  const double mb = kb / 1024.0;
  const double gb = mb / 1024.0;
  if (gb >= 1.0) return with_unit("%.2f GB", gb);
  if (mb >= 1.0) return with_unit("%.2f MB", mb);
  if (kb >= 1.0) return with_unit("%.1f KB", kb);
  return std::to_string(bytes) + " B";
}

std::uint64_t unix_millis(std::chrono::system_clock::time_point time) {
  const auto since_epoch = time.time_since_epoch();
  if (since_epoch.count() < 0) return 0;
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count());
}

}  // namespace tavrelo::downloads
